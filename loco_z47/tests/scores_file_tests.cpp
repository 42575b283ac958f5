// SPDX-License-Identifier: GPL-3.0-or-later
// The score table's file, in a fresh working folder, and the one the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "loco_z47/scores_file.h"
#include "support.h"

namespace loco_z47 {
namespace {

using test::Table;

class ScoreFile : public common::testing::InScratchDir {
 protected:
  void SetUp() override {
    InScratchDir::SetUp();
    path = (dir_ / "top.txt").string();
  }
  std::string path;
};

TEST_F(ScoreFile, RoundTrip) {
  TTopLines lines = Table({300, 200, 100, 50, 10});
  lines[2].name = "Zoë";
  std::string error;
  ASSERT_TRUE(SaveScores(lines, &error, path)) << error;
  TTopLines read;
  ASSERT_TRUE(LoadScores(read, &error, path)) << error;
  EXPECT_EQ(read, lines);
}

TEST_F(ScoreFile, MissingUnwritableAndInterruptedWrites) {
  TTopLines lines = Table({1, 2, 3, 4, 5});
  std::string error;
  EXPECT_FALSE(LoadScores(lines, &error, path));
  EXPECT_EQ(error, path + ": the file is missing");

  std::ofstream(path, std::ios::binary) << "A\r\n1\r\nB\r\nnope\r\n";
  EXPECT_FALSE(LoadScores(lines, &error, path));
  EXPECT_EQ(error, path + ": line 4: the points of entry 2 (\"nope\") are not a whole number");

  TTopLines good = Table({9, 8, 7, 6, 5});
  ASSERT_TRUE(SaveScores(good, &error, path));
  common::SetWriteFailureAfterForTesting(5);
  TTopLines other = Table({1, 1, 1, 1, 1});
  EXPECT_FALSE(SaveScores(other, &error, path));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
  common::SetWriteFailureAfterForTesting(-1);
  TTopLines read;
  ASSERT_TRUE(LoadScores(read, &error, path));
  EXPECT_EQ(read, good);

  EXPECT_FALSE(SaveScores(good, &error, (dir_ / "no" / "such" / "top.txt").string()));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

TEST(Scores, ShippedTableReads) {
  TTopLines lines;
  std::string error;
  ASSERT_TRUE(LoadScores(lines, &error, LOCO_ASSETS "/top.txt")) << error;
  for (std::size_t i = 1; i < 5; ++i) EXPECT_LT(lines[i].points, lines[i - 1].points);
}

}  // namespace
}  // namespace loco_z47
