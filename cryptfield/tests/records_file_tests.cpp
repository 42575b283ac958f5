// SPDX-License-Identifier: GPL-3.0-or-later
// The record tables on disk, in a fresh working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "cryptfield/records_file.h"

namespace cryptfield {
namespace {

using RecordFiles = common::testing::InScratchDir;

TEST_F(RecordFiles, AreCp1251WithCrLfAndSurviveARoundTrip) {
  bool exists = true;
  EXPECT_EQ(LoadRecords(Level::kHard, &exists), DefaultRecordLines(Level::kHard));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(std::filesystem::exists("data")) << "loading must not write";

  auto lines = DefaultRecordLines(Level::kMini);
  InsertRecord(lines, 0, "99", "Вася");
  ASSERT_TRUE(SaveRecords(Level::kMini, lines));  // creates the folder too
  EXPECT_EQ(*common::ReadFile("data/mini.txt"),
            "99 \xc2\xe0\xf1\xff\r\n250 bot\r\n280 bot\r\n300 bot\r\n350 bot\r\n");
  EXPECT_EQ(LoadRecords(Level::kMini, &exists), lines);
  EXPECT_TRUE(exists);

  // A folder where the file should be reads as missing, not as a crash.
  std::filesystem::create_directories("data/hard.txt");
  EXPECT_EQ(LoadRecords(Level::kHard, &exists), DefaultRecordLines(Level::kHard));
  EXPECT_FALSE(exists);
}

}  // namespace
}  // namespace cryptfield
