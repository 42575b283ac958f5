// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four ways a file of a runtime folder is damaged, and the folder's files before and
// after, for the damaged-files tests of the engine games and of the form programs alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/files.h"

namespace damaged {

namespace fs = std::filesystem;

enum class Damage { kDeleted, kHalf, kEmpty, kGarbage };
inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kDeleted: return "deleted";
    case Damage::kHalf: return "half";
    case Damage::kEmpty: return "zero bytes";
    case Damage::kGarbage: return "garbage";
  }
  return "?";
}

// The files of a runtime folder, relative, without the program itself.
inline std::vector<std::string> Files(const std::string& run_dir, const std::string& program) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(run_dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), run_dir).generic_string();
    if (rel != program) files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Snapshot = std::map<std::string, std::string>;
inline Snapshot Take(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      s[fs::relative(e.path(), dir).generic_string()] = common::ReadFile(e.path()).value_or("");
  return s;
}

inline void Apply(const fs::path& file, Damage d) {
  std::string bytes = common::ReadFile(file).value_or("");
  switch (d) {
    case Damage::kDeleted: fs::remove(file); return;
    case Damage::kHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::kEmpty: bytes.clear(); break;
    case Damage::kGarbage: {
      std::mt19937 random(static_cast<unsigned>(bytes.size()));
      for (char& c : bytes) c = static_cast<char>(random());
      if (bytes.size() < 64) bytes.resize(64, '\xA7');
      break;
    }
  }
  ASSERT_TRUE(common::WriteFileAtomic(file, bytes));
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A test name made of a file's relative path.
inline std::string FileCaseName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace damaged
