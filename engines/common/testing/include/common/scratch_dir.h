// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private working folder for each test: the games name their files relative to the
// working directory, so a test runs inside a fresh, empty one and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/files.h"
#include "common/scratch_folder.h"

namespace common::testing {

class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchFolder>();
    ASSERT_TRUE(scratch_->ok());
    dir_ = scratch_->path();
  }
  void TearDown() override {
    common::SetWriteFailureAfterForTesting(-1);
    scratch_.reset();
  }
  // Writes `text` as the whole file, making its folders.
  static void Write(const std::filesystem::path& p, const std::string& text) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;

 private:
  std::unique_ptr<ScratchFolder> scratch_;
};

}  // namespace common::testing
