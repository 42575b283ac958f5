// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cryptfield/board.h"
#include "cryptfield/records.h"

namespace cryptfield {
namespace {

// Both ranges are inclusive, so passing 0 and kGridSize - 1 takes in the ring of cells around the
// playable graves, and passing x - 1 to x + 1 gives the 3 x 3 box around a grave.
int CountPriests(const Board& b, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) n += b.at(x, y).content == kPriest;
  return n;
}

TEST(NewGame, PlacesPriestsAndCountsForEveryLevel) {
  struct Case {
    // The 7 x 12 board has unequal sides, so a mix-up of columns and rows shows up here.
    int w, h, n;
  } cases[] = {{5, 5, 5}, {10, 10, 20}, {20, 20, 100}, {20, 20, 200}, {7, 12, 3}};
  for (const Case& c : cases) {
    common::Rng rng(42);
    Board b;
    NewGame(b, c.w, c.h, c.n, rng, 1234);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.n);
    EXPECT_TRUE(b.running);
    EXPECT_EQ(b.conesLeft, c.n);
    EXPECT_EQ(b.openedCount, 0);
    EXPECT_EQ(b.startTick, 1234u);
    EXPECT_EQ(CountPriests(b, 0, kGridSize - 1, 0, kGridSize - 1), c.n);
    // The same count inside the playable area as over the whole grid proves that no priest landed
    // outside it.
    EXPECT_EQ(CountPriests(b, 1, c.w, 1, c.h), c.n) << "a priest in the ring";
    for (int x = 1; x <= c.w; ++x)
      for (int y = 1; y <= c.h; ++y) {
        const GraveCell& cell = b.at(x, y);
        EXPECT_GE(cell.graveVariant, 1);
        EXPECT_LE(cell.graveVariant, 7);
        EXPECT_EQ(cell.look, 0);
        if (cell.content != kPriest) {
          // The grave itself holds no priest, so the count over its 3 x 3 box is the count of its
          // neighbours. At an edge the box reaches into the ring, which adds nothing because it
          // holds no priests.
          EXPECT_EQ(cell.content, CountPriests(b, x - 1, x + 1, y - 1, y + 1));
        }
      }
  }
}

TEST(NewGame, SameSeedSameBoardAndOldStateCleared) {
  common::Rng a(9), b(9);
  Board first, second;
  NewGame(second, 20, 20, 100, b, 0);
  // Dirties the larger board and draws more numbers from b, so the next game on it starts from
  // used state.
  LeftClickCell(second, 3, 3, b);
  NewGame(first, 8, 6, 10, a, 0);
  // The generator is set back to seed 9 inside the call, since b has already been drawn from. Both
  // 8 x 6 boards then get the same random sequence.
  NewGame(second, 8, 6, 10, b = common::Rng(9), 0);
  EXPECT_EQ(DumpBoard(first, true), DumpBoard(second, true));
  EXPECT_EQ(second.at(3, 3).look, 0);
  EXPECT_EQ(second.at(15, 15).content, 0) << "cells of the larger board left behind";
}

// Priests in two corners and a cone in the middle: the flood opens everything reachable
// through empty graves, with their counted border, and never the coned grave.
TEST(Flood, OpensTheRegionAndItsBorderButNotACone) {
  // In the text, * is a priest, c a coned grave and # a closed one. The dump adds . for an open
  // empty grave and a digit for an open counted one, and shows a closed priest as # unless its
  // second argument is true.
  Board b = BoardFromText(
      "*####\n"
      "#####\n"
      "##c##\n"
      "#####\n"
      "####*\n");
  common::Rng rng(1);
  LeftClickCell(b, 5, 1, rng);
  EXPECT_EQ(DumpBoard(b),
            "#1...\n"
            "11...\n"
            "..c..\n"
            "...11\n"
            "...1#\n");
  EXPECT_TRUE(b.running);
  // 25 graves less two priests and the coned one.
  EXPECT_EQ(b.openedCount, 22);
  // Two priests give two cones, and the c in the text has used one.
  EXPECT_EQ(b.conesLeft, 1);

  // Taking the cone away does not open the grave; the click on it wins.
  RightClickCell(b, 3, 3);
  EXPECT_EQ(b.at(3, 3).look, 0);
  EXPECT_EQ(b.conesLeft, 2);
  LeftClickCell(b, 3, 3, rng);
  EXPECT_EQ(b.at(3, 3).look, kLookEmptyPit);
  EXPECT_FALSE(b.running);
  EXPECT_EQ(b.outcome, Outcome::kWon);
  EXPECT_EQ(b.openedCount, 23);
}

TEST(Flood, AWinInTheMiddleOfASweepStillFinishesIt) {
  Board b = BoardFromText(
      "######\n"
      "######\n"
      "#####*\n");
  common::Rng rng(1);
  LeftClickCell(b, 1, 1, rng);
  EXPECT_EQ(b.outcome, Outcome::kWon);
  // 18 graves less one priest. Only the three graves touching the corner priest carry a count.
  EXPECT_EQ(b.openedCount, 17);
  EXPECT_EQ(DumpBoard(b, true),
            "......\n"
            "....11\n"
            "....1*\n");
}

TEST(LeftClick, FirstClickOnAPriestLosesAndLeavesTheGraveClosed) {
  Board b = BoardFromText(
      "*##\n"
      "###\n"
      "###\n");
  common::Rng rng(1);
  LeftClickCell(b, 1, 1, rng);
  EXPECT_EQ(b.outcome, Outcome::kLost);
  EXPECT_FALSE(b.running);
  EXPECT_EQ(b.at(1, 1).look, 0);
  // Nothing works on a board that no longer runs.
  LeftClickCell(b, 3, 3, rng);
  RightClickCell(b, 2, 2);
  // A cone accepted after the loss would show as c in the middle.
  EXPECT_EQ(DumpBoard(b), "###\n###\n###\n");
}

TEST(Clicks, WhatChangesNothing) {
  // The 1 in the text sets up a grave that is already open, which is why openedCount is 1 at the
  // end without a successful click.
  Board b = BoardFromText(
      "*c#\n"
      "#1#\n"
      "###\n");
  const std::string before = DumpBoard(b, true);
  common::Rng rng(1);
  LeftClickCell(b, 2, 1, rng);  // cone
  LeftClickCell(b, 2, 2, rng);  // open
  RightClickCell(b, 2, 2);      // open
  // For this 3 x 3 board the pairs lie in the ring, just past the right and bottom edges, at a
  // negative column and far outside.
  for (auto [x, y] : {std::pair{0, 0}, {4, 1}, {1, 4}, {-3, 2}, {21, 21}}) {
    LeftClickCell(b, x, y, rng);
    RightClickCell(b, x, y);
    // 2 means that nothing was opened, here for a place off the board and below for a grave
    // already open.
    EXPECT_EQ(OpenCell(b, x, y, rng), 2);
  }
  EXPECT_EQ(OpenCell(b, 2, 2, rng), 2);
  EXPECT_EQ(DumpBoard(b, true), before);
  EXPECT_EQ(b.openedCount, 1);
}

TEST(Cones, NeverBelowZeroNorAboveThePriests) {
  Board b = BoardFromText(
      "*###\n"
      "####\n"
      "###*\n");
  ASSERT_EQ(b.conesLeft, 2);
  RightClickCell(b, 1, 1);
  RightClickCell(b, 2, 2);
  // This cone stands on a grave without a priest and costs one all the same, so placing it gives
  // nothing away.
  RightClickCell(b, 3, 3);  // none left
  EXPECT_EQ(b.conesLeft, 0);
  EXPECT_EQ(DumpBoard(b), "c###\n#c##\n####\n");
  RightClickCell(b, 1, 1);
  RightClickCell(b, 2, 2);
  EXPECT_EQ(b.conesLeft, 2);
  EXPECT_EQ(DumpBoard(b), "####\n####\n####\n");
}

TEST(Win, MiniLevelAfterExactlyTwentyOpeningsWithoutCones) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    common::Rng rng(seed);
    Board b;
    NewGame(b, 5, 5, 5, rng, 0);
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 5; ++x)
        if (b.at(x, y).content != kPriest && b.at(x, y).look == 0) {
          EXPECT_TRUE(b.running);
          LeftClickCell(b, x, y, rng);
        }
    EXPECT_EQ(b.openedCount, 20);
    EXPECT_EQ(b.outcome, Outcome::kWon);
  }
}

TEST(OpenCell, ResultsAndLooks) {
  Board b = BoardFromText(
      "*##\n"
      "###\n"
      "###\n");
  common::Rng rng(3);
  // 1 reports a counted grave and 0 an empty one. The look of a counted grave varies from 1 to 6,
  // so only its range is checked.
  EXPECT_EQ(OpenCell(b, 2, 2, rng), 1);
  EXPECT_GE(b.at(2, 2).look, 1);
  EXPECT_LE(b.at(2, 2).look, 6);
  EXPECT_EQ(OpenCell(b, 3, 3, rng), 0);
  EXPECT_EQ(b.at(3, 3).look, kLookEmptyPit);
  EXPECT_EQ(b.at(3, 3).fade, 0);
  EXPECT_EQ(b.at(3, 3).lift, 0);
}

TEST(Animation, BobsForeverAndFadesInOverFiftyOneTicks) {
  Board b = BoardFromText("*#\n##\n");
  common::Rng rng(3);
  OpenCell(b, 2, 2, rng);
  // The lift grows by 2 a tick and jumps from 14 to -16, which makes a period of 16 ticks. The
  // 17th value starts the next round.
  const int lifts[] = {2, 4, 6, 8, 10, 12, 14, -16, -14, -12, -10, -8, -6, -4, -2, 0, 2};
  for (int expected : lifts) {
    AdvanceAnimation(b);
    EXPECT_EQ(b.at(2, 2).lift, expected);
  }
  // The 17 ticks above plus these 34 make 51, the tick on which the fade reaches 255. The 52nd
  // tick below must leave it there.
  for (int i = 17; i < 51; ++i) AdvanceAnimation(b);
  EXPECT_EQ(b.at(2, 2).fade, 255);
  b.running = false;  // the board still moves after the game ends
  AdvanceAnimation(b);
  EXPECT_EQ(b.at(2, 2).fade, 255);
  // 52 = 3 * 16 + 4, and four steps of 2 give 8.
  EXPECT_EQ(b.at(2, 2).lift, 8);  // 52 ticks: three full periods and four steps
  EXPECT_EQ(b.at(1, 2).lift, 0) << "closed graves stay still";
  EXPECT_EQ(b.at(0, 0).lift, 0);
}

// Hundredths are cut off, not rounded: 13345 - 1000 = 12345 ms reads 12.3. In the wrapped case the
// unsigned difference is 0x2FF = 767 ms, which reads 0.7.
TEST(ElapsedText, TenthsOfASecond) {
  struct Case {
    std::uint32_t start, now;
    const char* text;
  } cases[] = {{0, 0, "0.0"},
               {0, 99, "0.0"},
               {0, 500, "0.5"},
               {0, 700, "0.7"},
               {0, 9500, "9.5"},
               {1000, 13345, "12.3"},
               {0xFFFFFF00u, 0x1FFu, "0.7"}};  // the tick count wrapped
  for (const Case& c : cases) {
    Board b;
    b.startTick = c.start;
    EXPECT_EQ(ElapsedText(b, c.now), c.text);
  }
}

// --- records --------------------------------------------------------------------

TEST(Records, ParsesWellFormedFilesWithAnyLineBreak) {
  // An empty name is allowed, and names stored as CP1251 bytes come back as UTF-8.
  const std::vector<std::string> expected = {"1 a", "2 b c", "3 ", "40 Вася", "500 x"};
  for (const char* sep : {"\r\n", "\n", "\r"}) {
    std::string file = "1 a" + std::string(sep) + "2 b c" + sep + "3 " + sep +
                       "40 \xc2\xe0\xf1\xff" + sep + "500 x" + sep;
    EXPECT_EQ(ParseRecords(file, Level::kMini), expected) << "separator " << int(sep[0]);
  }
  // Without a final line break, and with lines after the fifth.
  EXPECT_EQ(
      ParseRecords("1 a\r\n2 b c\r\n3 \r\n40 \xc2\xe0\xf1\xff\r\n500 x\r\n600 y", Level::kHard),
      expected);
}

// Good lines take the places from the top in file order, defaults fill the places after them, and
// the result is sorted by time. So "5000 slow" replaces "2000 bot" in the first place and then
// sinks to the bottom. A line is dropped if it starts with a blank or a sign, has a letter stuck
// to its number, or has a number as large as 9999999999. A number alone is kept.
TEST(Records, MalformedFilesKeepTheirGoodLinesAndTakeDefaultsForTheRest) {
  struct Case {
    const char* bytes;
    Level level;
    std::vector<std::string> lines;
  } cases[] = {
      {"", Level::kMini, DefaultRecordLines(Level::kMini)},
      {"\r\n\r\n", Level::kStandart, DefaultRecordLines(Level::kStandart)},
      {"100 x\r\n", Level::kMini, {"100 x", "280 bot", "300 bot", "350 bot", "400 bot"}},
      {"abc\r\n 12 a\r\n12x b\r\n-5 c\r\n9999999999 d\r\n260 z\r\n",
       Level::kMini,
       {"260 z", "280 bot", "300 bot", "350 bot", "400 bot"}},
      {"5000 slow\r\nfoo\r\n",
       Level::kStandart,
       {"2200 bot", "2300 bot", "2500 bot", "3000 bot", "5000 slow"}},
      {"7 only-number-no-blank\n8\n",
       Level::kHard,
       {"7 only-number-no-blank", "8", "9999 bot", "9999 bot", "9999 bot"}},
      {"30 c\n10 a\n20 b\n50 e\n40 d\n", Level::kMini, {"10 a", "20 b", "30 c", "40 d", "50 e"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRecords(c.bytes, c.level), c.lines) << c.bytes;
}

TEST(Records, PositionOfANewTime) {
  const auto mini = DefaultRecordLines(Level::kMini);  // 250 280 300 350 400
  struct Case {
    // A tie ranks below the time already there, so 250 gets position 1, while 400 ties with the
    // fifth and gets -1, no place.
    int score, pos;
  } cases[] = {{0, 0}, {249, 0}, {250, 1}, {251, 1}, {399, 4}, {400, -1}, {401, -1}};
  for (const Case& c : cases) EXPECT_EQ(RecordPosition(mini, c.score), c.pos) << c.score;
  EXPECT_EQ(RecordPosition(DefaultRecordLines(Level::kHard), 9999), -1);
  // Dropping the point turns seconds into the whole tenths the tables store. Leading zeros stay,
  // as "00" shows.
  EXPECT_EQ(ScoreTextFromDisplay("12.3"), "123");
  EXPECT_EQ(ScoreTextFromDisplay("0.0"), "00");
  EXPECT_EQ(ScoreTextFromDisplay("0"), "0");
  EXPECT_EQ(ScoreTextFromDisplay(""), "");
}

TEST(Records, InsertShiftsDownAndDropsTheLast) {
  auto lines = DefaultRecordLines(Level::kMini);
  InsertRecord(lines, 1, "250", "Иван Грозный");
  EXPECT_EQ(lines, (std::vector<std::string>{"250 bot", "250 Иван Грозный", "280 bot", "300 bot",
                                             "350 bot"}));
  // The position is taken as given: a time of 1 goes last even though it beats the others, so the
  // caller must pass the right place.
  InsertRecord(lines, 4, "1", "last");
  EXPECT_EQ(lines.back(), "1 last");
  // Positions outside 0 to 4, including the -1 for no place, leave the table alone.
  InsertRecord(lines, -1, "1", "nobody");
  InsertRecord(lines, 5, "1", "nobody");
  EXPECT_EQ(lines.size(), 5u);
  // A pasted name may carry line breaks; written as they are, they would split the line
  // and turn its second half into a record of its own.
  InsertRecord(lines, 0, "50", "ab\r\n12 x\ty");
  // Carriage return, line feed and tab each become one blank, hence the two blanks after ab.
  EXPECT_EQ(lines[0], "50 ab  12 x y");
  // Parsing sorts, so the round trip holds only for a table in order. The insert at the top has
  // just pushed out the misplaced "1 last".
  EXPECT_EQ(ParseRecords(SerializeRecords(lines), Level::kMini), lines);
}

}  // namespace
}  // namespace cryptfield
