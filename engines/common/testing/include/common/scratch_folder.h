// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh, empty, uniquely named folder made the working directory for as long as the
// object lives; the destructor restores the old working directory and removes the folder
// with everything in it. The one way tests, benchmarks and screenshot tools make their
// scratch folders.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace common::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    old_cwd_ = std::filesystem::current_path(ec);
    std::string name = (std::filesystem::temp_directory_path(ec) / "mf-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
      std::fprintf(stderr, "ScratchFolder: cannot make a temporary folder\n");
      return;
    }
    dir_ = name;
    std::filesystem::current_path(dir_, ec);
    ok_ = !ec;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_, ec);
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path old_cwd_;
  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace common::testing
