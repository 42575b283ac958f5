// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "brute_force.h"
#include "common/random.h"
#include "solver/solver.h"

using namespace solver;
using solver::testing::Around;

namespace {

double SumClosed(const Board& board, const Analysis& a) {
  double sum = 0;
  for (size_t i = 0; i < board.cells.size(); ++i)
    if (board.cells[i] == kClosed) sum += a.probability[i];
  return sum;
}

int Flags(const Board& board) {
  int flags = 0;
  for (int8_t v : board.cells) flags += v == kFlag;
  return flags;
}

struct Pattern {
  const char* name;
  const char* text;
  int mines;
  std::vector<int> safe, mined;
};

// Each board is drawn as the player sees it; closed cells are numbered row by row.
const Pattern kPatterns[] = {
    {"1-2-1 against a wall: mines under the ones", ". . . . . / 1 1 2 1 1", 2, {0, 2, 4}, {1, 3}},
    {"1-2-2-1: mines under the twos",
     ". . . . . . . . / 1 1 1 2 2 1 1 1",
     4,
     {1, 2, 5, 6},
     {0, 3, 4, 7}},
    {"a flag satisfies the one next to it", "F 1 / . .", 1, {2, 3}, {}},
    {"two cells, one mine: nothing proved", ". . / 1 1", 1, {}, {}},
    // The numbers allow one mine in the middle or two at the sides; the count decides.
    {"count of two (one left) puts the mine in the middle",
     ". . . / 2 F 2 / 1 1 1",
     2,
     {0, 2},
     {1}},
    {"count of three (two left) puts them at the sides", ". . . / 2 F 2 / 1 1 1", 3, {1}, {0, 2}},
    // The numbers fix the frontier; the count says what the cells no number sees hold.
    {"count of one clears the far row", ". . . / . . . / 1 1 1", 1, {0, 1, 2, 3, 5}, {4}},
    {"count of four fills the far row", ". . . / . . . / 1 1 1", 4, {3, 5}, {0, 1, 2, 4}},
};

TEST(Analyse, PatternsWithKnownAnswers) {
  for (const Pattern& p : kPatterns) {
    SCOPED_TRACE(p.name);
    const Board board = BoardFromText(p.text, p.mines);
    ASSERT_GT(board.width, 0);
    const Analysis a = Analyse(board);
    EXPECT_TRUE(a.exact);
    EXPECT_TRUE(a.consistent);
    EXPECT_EQ(a.safe, p.safe);
    EXPECT_EQ(a.mines, p.mined);
    for (int i : a.safe) EXPECT_EQ(a.probability[i], 0.0);
    for (int i : a.mines) EXPECT_EQ(a.probability[i], 1.0);
    EXPECT_NEAR(SumClosed(board, a), board.mines - Flags(board), 1e-9);
  }
}

// Placements weigh by the ways to put the rest of the mines where no number sees: one
// mine in the middle leaves C(3, 1) = 3 ways for the far row, two at the sides leave 1.
TEST(Analyse, PlacementsWeighByTheCellsNoNumberSees) {
  const Board board = BoardFromText(". . . / . . . / 2 F 2 / 1 1 1", 3);
  const Analysis a = Analyse(board);
  EXPECT_TRUE(a.safe.empty());
  EXPECT_TRUE(a.mines.empty());
  EXPECT_NEAR(a.probability[4], 0.75, 1e-12);
  EXPECT_NEAR(a.probability[3], 0.25, 1e-12);
  EXPECT_NEAR(a.probability[5], 0.25, 1e-12);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.probability[i], 0.25, 1e-12);
  EXPECT_EQ(a.probability[7], 1.0);  // the flag
  EXPECT_EQ(a.probability[6], 0.0);  // an open number
}

// The same block under 3 x 20,000 closed cells and 15,000 mines: C(59991, 14998) is far
// beyond any floating type, the probabilities must still come out right.
TEST(Analyse, HugeCountsStayFinite) {
  const int height = 20'000, mines = 15'000;
  std::string text;
  for (int y = 0; y < height - 2; ++y) text += ".../";
  text += "2F2/111";
  const Board board = BoardFromText(text, mines);
  ASSERT_EQ(board.height, height);
  const Analysis a = Analyse(board);
  ASSERT_TRUE(a.consistent);
  EXPECT_TRUE(a.exact);
  const int middle = (height - 3) * 3 + 1;
  const double outside = 3.0 * (height - 3), left = mines - 1;
  const double pMiddle = (outside - left + 2) / (outside + 1);
  EXPECT_NEAR(a.probability[middle], pMiddle, 1e-9);
  EXPECT_NEAR(a.probability[middle - 1], 1 - pMiddle, 1e-9);
  EXPECT_NEAR(a.probability[0], (left - pMiddle - 2 * (1 - pMiddle)) / outside, 1e-9);
  EXPECT_NEAR(SumClosed(board, a), left, 1e-6);
}

TEST(Analyse, ContradictionsAndMalformedBoards) {
  struct Case {
    const char* name;
    Board board;
  };
  const Case cases[] = {
      {"a two with one closed neighbour", BoardFromText("2 .", 1)},
      {"more mines than the closed cells can hold", BoardFromText(". . / 1 1", 3)},
      {"more flags than mines", BoardFromText("F F / 2 2", 1)},
      {"a zero next to a flag", BoardFromText("0 F", 1)},
      {"numbers that disagree", BoardFromText(". . . / 1 3 1", 3)},
      {"fewer mines than the numbers need", BoardFromText(". . . / 2 F 2 / 1 1 1", 1)},
      {"a nine", Board{2, 1, {9, kClosed}, 1}},
      {"cells not width by height", Board{2, 2, {kClosed, kClosed, kFlag}, 1}},
      {"negative size", Board{-1, -1, {kClosed}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = Analyse(c.board);
    EXPECT_FALSE(a.consistent);
    EXPECT_TRUE(a.safe.empty());
    EXPECT_TRUE(a.mines.empty());
    ASSERT_EQ(a.probability.size(), c.board.cells.size());
    for (size_t i = 0; i < a.probability.size(); ++i) {
      EXPECT_GE(a.probability[i], 0.0);
      EXPECT_LE(a.probability[i], 1.0);
      if (c.board.cells[i] == kFlag) {
        EXPECT_EQ(a.probability[i], 1.0);
      }
    }
  }
}

// Small random positions: a random layout, some cells opened, some mines flagged, now and
// then a number or the count knocked off by one so that many have no placement at all.
Board RandomPosition(common::Rng& rng) {
  const int w = 1 + rng.Below(5), h = 1 + rng.Below(4), n = w * h;
  std::vector<uint8_t> mine(n);
  int mines = 0;
  for (int i = 0; i < n; ++i) mines += mine[i] = rng.Below(100) < 30;
  Board b{w, h, std::vector<int8_t>(n, kClosed), mines};
  for (int i = 0; i < n; ++i) {
    if (mine[i]) {
      if (rng.Below(100) < 25) b.cells[i] = kFlag;
      continue;
    }
    if (rng.Below(100) < 50) continue;
    int around = 0;
    Around(w, h, i, [&](int j) { around += mine[j]; });
    b.cells[i] = static_cast<int8_t>(around);
  }
  if (rng.Below(100) < 15) {
    const int i = rng.Below(n);
    if (b.cells[i] >= 0) b.cells[i] = static_cast<int8_t>(std::min(8, b.cells[i] + 1));
  }
  if (rng.Below(100) < 15) b.mines += rng.Below(2) ? 1 : -1;
  return b;
}

TEST(Analyse, AgreesWithBruteForceOnSmallBoards) {
  common::Rng rng(2027);
  int consistent = 0;
  for (int round = 0; round < 3000; ++round) {
    const Board b = RandomPosition(rng);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const Analysis a = Analyse(b);
    const auto truth = solver::testing::Enumerate(b);
    ASSERT_EQ(solver::testing::Disagreement(b, a, truth), "");
    ASSERT_TRUE(a.exact);
    consistent += truth.consistent;
  }
  EXPECT_GT(consistent, 1500);  // the comparison must not be all about contradictions
}

// Two rows of closed cells around a row of numbers: one group of 48 cells, with far more
// placements than a bound of 200 nodes enumerates. The zero at the left is still read.
TEST(Analyse, NodeBoundFallsBackToDeductionsAndDensity) {
  const int w = 24;
  common::Rng rng(5);
  std::vector<uint8_t> mine(3 * w, 0);
  int mines = 0;
  for (int x = 2; x < w; ++x)
    for (int y : {0, 2}) mines += mine[y * w + x] = rng.Below(3) == 0;
  Board board{w, 3, std::vector<int8_t>(3 * w, kClosed), mines};
  for (int x = 0; x < w; ++x) {
    int around = 0;
    for (int dx = -1; dx <= 1; ++dx)
      if (x + dx >= 0 && x + dx < w) around += mine[x + dx] + mine[2 * w + x + dx];
    board.cells[w + x] = static_cast<int8_t>(around);
  }
  const Analysis full = Analyse(board);
  ASSERT_TRUE(full.exact);
  const Analysis bounded = Analyse(board, Options{200});
  EXPECT_FALSE(bounded.exact);
  EXPECT_TRUE(bounded.consistent);
  for (int cell : {0, 1, 2 * w, 2 * w + 1})
    EXPECT_TRUE(std::find(bounded.safe.begin(), bounded.safe.end(), cell) != bounded.safe.end());
  // What the fallback proves, the full analysis proves too; the rest share one density.
  auto within = [](const std::vector<int>& part, const std::vector<int>& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
  };
  EXPECT_TRUE(within(bounded.safe, full.safe));
  EXPECT_TRUE(within(bounded.mines, full.mines));
  double density = -1;
  for (size_t i = 0; i < board.cells.size(); ++i) {
    if (board.cells[i] != kClosed || bounded.probability[i] == 0 || bounded.probability[i] == 1)
      continue;
    if (density < 0) density = bounded.probability[i];
    EXPECT_EQ(bounded.probability[i], density);
  }
  EXPECT_GT(density, 0);
  EXPECT_NEAR(SumClosed(board, bounded), mines, 1e-9);
  // The bound counts nodes, not time: the same answer every time.
  const Analysis again = Analyse(board, Options{200});
  EXPECT_EQ(again.safe, bounded.safe);
  EXPECT_EQ(again.probability, bounded.probability);
}

// Whole Expert games, from the first opening to the last cell: at every step what Analyse
// proves holds on the real layout, and the probabilities add up to the mines not flagged.
TEST(Analyse, SoundThroughExpertGames) {
  const int w = 30, h = 16, n = w * h;
  for (int seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    common::Rng rng(seed);
    const int first = rng.Below(n);
    std::vector<uint8_t> forbidden(n, 0);
    Around(w, h, first, [&](int j) { forbidden[j] = 1; });
    forbidden[first] = 1;
    const std::vector<uint8_t> mine =
        PlaceMinesNoGuess(w, h, 99, first, forbidden, [&rng](int k) { return rng.Below(k); }).mines;
    Board board{w, h, std::vector<int8_t>(n, kClosed), 99};
    std::vector<int> stack;
    auto open = [&](int c) {
      for (stack.assign(1, c); !stack.empty();) {
        const int i = stack.back();
        stack.pop_back();
        if (board.cells[i] != kClosed) continue;
        int around = 0;
        Around(w, h, i, [&](int j) { around += mine[j]; });
        board.cells[i] = static_cast<int8_t>(around);
        if (around == 0) Around(w, h, i, [&](int j) { stack.push_back(j); });
      }
    };
    open(first);
    for (int step = 0;; ++step) {
      const Analysis a = Analyse(board);
      ASSERT_TRUE(a.consistent);
      ASSERT_TRUE(a.exact);
      for (int c : a.safe) ASSERT_FALSE(mine[c]) << "step " << step;
      for (int c : a.mines) ASSERT_TRUE(mine[c]) << "step " << step;
      ASSERT_NEAR(SumClosed(board, a), 99 - Flags(board), 1e-6) << "step " << step;
      if (a.safe.empty()) break;
      for (int c : a.mines) board.cells[c] = kFlag;
      for (int c : a.safe) open(c);
    }
    for (int i = 0; i < n; ++i) ASSERT_TRUE(mine[i] || board.cells[i] >= 0) << "cell " << i;
  }
}

TEST(BoardFromText, ReadsRowsAndRefusesRagged) {
  const Board b = BoardFromText("1 2 F\n. . 0", 4);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.height, 2);
  EXPECT_EQ(b.mines, 4);
  EXPECT_EQ(b.cells, (std::vector<int8_t>{1, 2, kFlag, kClosed, kClosed, 0}));
  EXPECT_EQ(BoardFromText("12*/..0/", 4).cells, b.cells);
  for (const char* bad : {"1 2 / 1", "1 9", "1 x / 2 2"}) {
    SCOPED_TRACE(bad);
    const Board e = BoardFromText(bad, 1);
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(e.height, 0);
    EXPECT_TRUE(e.cells.empty());
  }
}

}  // namespace
