// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For tests of a program's languages: the desktop's language set for a while, and a copy
// of a program's runtime folder that finds its compiled catalogues as it does in the
// build tree.
//
//   common::testing::ScratchFolder scratch;
//   ASSERT_TRUE(common::testing::EnterRunFolderCopy(MF_RUN_DIR "/krt"));
//   common::testing::DesktopLanguage language("en_US.UTF-8");
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/scoped_environment.h"

namespace common::testing {

// LANG set to `locale` (LC_ALL, LC_MESSAGES and LANGUAGE unset) for as long as the object
// lives; the destructor puts every variable back as it was.
class DesktopLanguage {
 public:
  explicit DesktopLanguage(const char* locale) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env_.Set(name, std::nullopt);
    env_.Set("LANG", locale);
  }

 private:
  ScopedEnvironment env_;
};

// Copies the runtime folder `run_dir` (build/release/run/GAME) into the working folder
// under its own name, with the catalogues folder beside it (run/locale), and makes the
// copy the working folder. False, with the reason in `error`, when a copy fails.
inline bool EnterRunFolderCopy(const std::filesystem::path& run_dir, std::string* error = nullptr) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path copy = fs::current_path(ec) / run_dir.filename();
  fs::copy(run_dir, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec)
    fs::copy(run_dir.parent_path() / "locale", copy.parent_path() / "locale",
             fs::copy_options::recursive, ec);
  if (!ec) fs::current_path(copy, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

// Where a test keeps pictures of the screens it plays through: the folder the environment
// variable `variable` names, with `name` below it, made; empty (no pictures) when unset.
inline std::string ShotsFolder(const char* variable, const std::string& name) {
  const char* folder = ::getenv(variable);
  if (!folder) return {};
  std::error_code ec;
  const std::filesystem::path out = std::filesystem::absolute(folder, ec) / name;
  std::filesystem::create_directories(out, ec);
  return out.string();
}

// Whether a UTF-8 text holds a Cyrillic letter (U+0400..U+04FF, lead bytes 0xD0..0xD3).
inline bool HasCyrillic(std::string_view utf8) {
  return std::any_of(utf8.begin(), utf8.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xD0 && b <= 0xD3;
  });
}

}  // namespace common::testing
