// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "loco_z47/scores.h"
#include "support.h"

namespace loco_z47 {
namespace {

using test::Table;

std::array<int, 5> Points(const TTopLines& lines) {
  std::array<int, 5> out{};
  for (std::size_t i = 0; i < 5; ++i) out[i] = lines[i].points;
  return out;
}

TEST(Scores, InsertEntersBetweenStrictlyBetterAndWorse) {
  struct Case {
    int score;
    int index;
    std::array<int, 5> after;
  };
  // 85 lands between 90 and 80 at index 2 and pushes 60 out. 90 and 60 equal a line already there
  // and get -1: a tie leaves the table unchanged even where lower scores follow.
  const Case cases[] = {
      {85, 2, {100, 90, 85, 80, 70}},  {90, -1, {100, 90, 80, 70, 60}},
      {55, -1, {100, 90, 80, 70, 60}}, {150, 0, {150, 100, 90, 80, 70}},
      {65, 4, {100, 90, 80, 70, 65}},  {60, -1, {100, 90, 80, 70, 60}},
  };
  for (const Case& c : cases) {
    TTopLines lines = Table({100, 90, 80, 70, 60});
    EXPECT_EQ(InsertScore(lines, c.score), c.index) << c.score;
    EXPECT_EQ(Points(lines), c.after) << c.score;
    if (c.index >= 0) {
      EXPECT_TRUE(lines[c.index].editing);
      EXPECT_EQ(lines[c.index].name, "");
      // The line that held the place moves down with its name: after 85 enters at index 2, index 3
      // is "P2". Index 4 has no line below it.
      if (c.index < 4) {
        EXPECT_EQ(lines[c.index + 1].name, "P" + std::to_string(c.index));
      }
    }
  }
  // A table out of order (edited by hand) still takes the score only once.
  TTopLines odd = Table({50, 10, 100, 20, 5});
  // 60 beats the 50 at index 0 and would also fit between 100 and 20, so the search has to end at
  // the first fit.
  EXPECT_EQ(InsertScore(odd, 60), 0);
  int editing = 0;
  for (const TTopLine& l : odd) editing += l.editing ? 1 : 0;
  EXPECT_EQ(editing, 1);
}

TEST(Scores, ParsesTheFileAsTheGameReadsIt) {
  struct Case {
    const char* what;
    std::string text;
    std::array<int, 5> points;
    std::array<const char*, 5> names;
  };
  // Where a name is due, an empty line is an empty name; where points are due, empty lines and
  // leading blanks are skipped. So the third case gives 7 to "Mr Big  ", trailing blanks kept,
  // then 6 to "", and ignores "extra" after the fifth entry.
  const Case cases[] = {
      {"plain",
       "Ann\r\n500\r\nBob\r\n400\r\nCy\r\n300\r\nDee\r\n200\r\nEd\r\n100\r\n",
       {500, 400, 300, 200, 100},
       {"Ann", "Bob", "Cy", "Dee", "Ed"}},
      {"LF only, no last line end",
       "A\n5\nB\n4\nC\n3\nD\n2\nE\n1",
       {5, 4, 3, 2, 1},
       {"A", "B", "C", "D", "E"}},
      {"points after blanks and empty lines, rest of their line dropped",
       "Mr Big  \r\n\r\n  \t 7 junk here\r\n\r\n+6\r\n x\r\n-5\r\nYy\r\n4\r\nZ\r\n3\r\nextra\r\n",
       {7, 6, -5, 4, 3},
       {"Mr Big  ", "", " x", "Yy", "Z"}},
      {"lone CR ends a line",
       "A\r1\rB\r2\rC\r3\rD\r4\rE\r5\r",
       {1, 2, 3, 4, 5},
       {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    TTopLines lines;
    std::string error;
    ASSERT_TRUE(ParseScores(c.text, lines, &error)) << c.what << ": " << error;
    EXPECT_EQ(Points(lines), c.points) << c.what;
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[i].name, c.names[i]) << c.what;
  }
}

TEST(Scores, GarbledFilesGiveAClearMessageAndLeaveTheTable) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "the file is empty"},
      {"A\r\n1\r\nB\r\n2\r\n", "the file ends after 2 of its 5 entries"},
      {"A\r\n1\r\nB\r\n", "line 4: the file ends before the points of entry 2"},
      {"A\r\n1\r\nB\r\nlots\r\n",
       "line 4: the points of entry 2 (\"lots\") are not a whole number"},
      {"A\r\n12x\r\n", "line 2: the points of entry 1 (\"12x\") are not a whole number"},
      {"A\r\n99999999999\r\n", "(\"99999999999\") are not a whole number"},
      {"A\r\n$10\r\n", "(\"$10\") are not a whole number"},
      {"A\r\n-\r\n", "(\"-\") are not a whole number"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that an entry parsed ahead of the bad one would show if it were
    // written straight into the table.
    TTopLines lines = Table({1, 2, 3, 4, 5});
    const TTopLines before = lines;
    std::string error;
    EXPECT_FALSE(ParseScores(c.text, lines, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(lines, before);
  }
  TTopLines lines;
  std::string error;
  EXPECT_TRUE(ParseScores("A\r\n2147483647\r\nB\r\n-2147483648\r\nC\r\n0\r\nD\r\n0\r\nE\r\n0",
                          lines, &error))
      << error;
}

TEST(Scores, SavingClosesAnEntryAndDropsTheEndMark) {
  TTopLines lines = Table({100, 90, 80, 70, 60});
  lines[0].name = std::string("Bob") + kEndMark;  // finished entry
  InsertScore(lines, 85);                         // being typed: left empty
  // 85 went in at index 2; 95 now takes index 1 and shifts it to 3, leaving 100, 95, 90, 85, 80.
  InsertScore(lines, 95);                         // typed so far
  lines[1].name = "Al";
  // Serializing also changes the table: open entries are closed and gain the end mark, which the
  // text leaves out.
  const std::string text = SerializeScores(lines);
  EXPECT_EQ(text, "Bob\r\n100\r\nAl\r\n95\r\nP1\r\n90\r\n\r\n85\r\nP2\r\n80\r\n");
  for (const TTopLine& l : lines) EXPECT_FALSE(l.editing);
  EXPECT_EQ(lines[1].name, std::string("Al") + kEndMark);
  EXPECT_EQ(lines[3].name, std::string(1, kEndMark));
}

}  // namespace
}  // namespace loco_z47
