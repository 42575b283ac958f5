// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "test_levels.h"

namespace minebot {
namespace {

using namespace minebot::testing;

TEST(LevelFile, RowsFromTheTopKindsModulo256AndOpenedCells) {
  // 259 x 258 is 3 x 2; 265 is a pad (9), 266 an exit (10), -1 the kind 255. The first
  // row line carries a trailing comment after its values; the last extra cell lies
  // outside the field and is skipped.
  TField f;
  f.levelWon = true;
  f.levelScore = 77;
  // The count of extra cells, 258, becomes 2 as well, so two pairs follow it. In the second, (3,
  // 0), x is one past the last column, 2.
  LoadResult r = LoadLevelFromText(f,
                                   "259 258\r\n"
                                   "1 265 11 these words are skipped\r\n"
                                   "0 266 -1\r\n"
                                   "2 0\r\n"
                                   "120\r\n"
                                   "258\r\n"
                                   "256 257\r\n"
                                   "3 0\r\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(f.gridWidth, 3);
  EXPECT_EQ(f.gridHeight, 2);
  EXPECT_EQ(f.At(0, 1).cellKind, kMine);  // top row first
  EXPECT_EQ(f.At(1, 1).cellKind, kPad);
  EXPECT_EQ(f.At(2, 1).cellKind, kWall);
  EXPECT_EQ(f.At(0, 0).cellKind, kGround);
  EXPECT_EQ(f.At(1, 0).cellKind, kExit);
  EXPECT_EQ(f.At(2, 0).cellKind, 255);
  // The dump gives the top row first. R, the robot at (2, 0), is printed in place of that cell's
  // own kind.
  EXPECT_EQ(DumpField(f), "*P#\n-ER\n");
  // The pad and the exit come out opened although the text lists neither among its extra cells.
  EXPECT_TRUE(f.At(1, 1).isOpened);
  EXPECT_TRUE(f.At(1, 0).isOpened);
  EXPECT_TRUE(f.At(0, 1).isOpened);  // extra cell (256, 257) is (0, 1)
  EXPECT_FALSE(f.At(2, 1).isOpened);
  EXPECT_EQ(f.robotX, 2);
  EXPECT_EQ(f.robotY, 0);
  EXPECT_EQ(f.timeTotal, 120);
  EXPECT_EQ(f.timeLeft, 120);
  // The count is worked out during loading: the mine at (0, 1) is the one mine that touches (0,
  // 0).
  EXPECT_EQ(f.At(0, 0).nearMines, 1);
  EXPECT_EQ(f.At(0, 0).countColour, 0x666DFFu);
  EXPECT_TRUE(f.levelWon);  // kept from the previous level
  EXPECT_EQ(f.levelScore, 77);
}

// The size is 2 and 1, the row 9 and 0, the robot's cell 0 and 0, each spread over two lines. The
// 7 stands after the last number of its group, so it is skipped with the rest of its line, and the
// time is 5, not 7.
TEST(LevelFile, NumbersRunOnAcrossLineEnds) {
  TField f;
  ASSERT_TRUE(LoadLevelFromText(f, "2\n1\n9\n0\n0\n0 7\n5\n0").ok);
  EXPECT_EQ(f.gridWidth, 2);
  EXPECT_EQ(f.At(0, 0).cellKind, kPad);
  EXPECT_EQ(f.timeTotal, 5);
}

TEST(LevelFile, ReloadResetsThePerLevelState) {
  TField f = MakeField({".*", "P."}, 0, 0, 10);
  // These values differ from what a fresh level must show, so one that the loader failed to reset
  // would be noticed.
  f.digging = f.exploding = f.minePending = f.levelOver = f.levelSettled = f.moving = true;
  f.blastCells.push_back({1, 1});
  f.fieldCamera.x = 128;
  f.clockTicks = 7;
  ASSERT_TRUE(LoadLevelFromText(f, LevelText({"P."}, 0, 0, 9)).ok);
  EXPECT_FALSE(f.digging || f.exploding || f.minePending || f.levelOver || f.levelSettled ||
               f.moving);
  EXPECT_TRUE(f.blastCells.empty());
  EXPECT_EQ(f.fieldCamera.x, 0);
  EXPECT_EQ(f.clockTicks, 0);
}

struct BadLevel {
  const char* name;
  const char* text;
};

class UnplayableLevel : public ::testing::TestWithParam<BadLevel> {};

// Nothing of a bad text may reach the field, even what was read before the error. ShortRows
// announces a height of 2 before it breaks off, and the field must still have its height of 1.
TEST_P(UnplayableLevel, GivesAMessageAndLeavesTheFieldAlone) {
  TField f = MakeField({"P."}, 0, 0, 10);
  LoadResult r = LoadLevelFromText(f, GetParam().text);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(f.gridWidth, 2);
  EXPECT_EQ(f.gridHeight, 1);
  EXPECT_EQ(f.timeTotal, 10);
}

// The height 256 becomes 0 after the modulo. RobotRight puts the robot at x 2 in a field whose
// last column is 1. MissingExtraCell announces two cells and gives one. Words after a space may
// follow a row, but letters joined to a number, as in 9z, spoil it. 99999999999 does not fit in 32
// bits.
INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableLevel,
    ::testing::Values(BadLevel{"Empty", ""}, BadLevel{"ZeroWidth", "0 3\n"},
                      BadLevel{"ZeroHeightAfterModulo", "2 256\n0 0\n"},
                      BadLevel{"ShortRows", "2 2\n0 0\n0\n"},
                      BadLevel{"RobotRight", "2 1\n0 9\n2 0\n10\n0\n"},
                      BadLevel{"RobotBelow", "2 1\n0 9\n0 -1\n10\n0\n"},
                      BadLevel{"NoTime", "2 1\n0 9\n1 0\n"},
                      BadLevel{"MissingExtraCell", "2 1\n0 9\n1 0\n10\n2\n0 0\n"},
                      BadLevel{"Garbled", "2 1\n0 x\n1 0\n10\n0\n"},
                      BadLevel{"DigitsThenLetters", "2 1\n0 9z\n1 0\n10\n0\n"},
                      BadLevel{"HugeNumber", "2 1\n0 9\n1 0\n99999999999\n0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileList, ReadsWholeLinesWithoutTheirLineEnds) {
  TileList list;
  ASSERT_TRUE(ParseTileList(TileListText(18, 18), list).ok);
  ASSERT_EQ(list.paths.size(), 18u);
  EXPECT_EQ(list.paths[17], "data\\sprites\\map\\t17.tga");
  // Twenty paths are declared and 25 lines follow: the declared count decides, and the surplus
  // lines are ignored.
  ASSERT_TRUE(ParseTileList(TileListText(20, 25, "\n"), list).ok);
  EXPECT_EQ(list.paths.size(), 20u);
  std::string spaced = "18\n";
  for (int i = 0; i < 18; ++i) spaced += "dir with space/t" + std::to_string(i) + ".tga\n";
  ASSERT_TRUE(ParseTileList(spaced, list).ok);
  EXPECT_EQ(list.paths[0], "dir with space/t0.tga");
}

TEST(TileList, TooFewTexturesIsAnError) {
  TileList list;
  // A marker entry: the failed parses below must leave the caller's list as it was.
  list.paths = {"kept"};
  EXPECT_FALSE(ParseTileList(TileListText(17, 17), list).ok);
  EXPECT_FALSE(ParseTileList(TileListText(18, 10), list).ok);  // the file ends early
  EXPECT_FALSE(ParseTileList("eighteen\n", list).ok);
  EXPECT_FALSE(ParseTileList("", list).ok);
  std::string holes = TileListText(18, 18);
  // The 23 characters of the path go but its line end stays, so the list still has 18 lines, one
  // of them empty.
  holes.replace(holes.find("data\\sprites\\map\\t3.tga"), 23, "");
  EXPECT_FALSE(ParseTileList(holes, list).ok);
  EXPECT_EQ(list.paths, std::vector<std::string>{"kept"});
  // Tile 15 is never drawn: an empty line there is fine.
  std::string unused = TileListText(18, 18);
  unused.replace(unused.find("data\\sprites\\map\\t15.tga"), 24, "");
  EXPECT_TRUE(ParseTileList(unused, list).ok);
}

}  // namespace
}  // namespace minebot
