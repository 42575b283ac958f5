// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brute_force.h"
#include "common/random.h"
#include "solver/solver.h"

using namespace solver;
using solver::testing::Around;

namespace {

struct Layout {
  int width = 0, height = 0;
  std::vector<uint8_t> mines;
};

// "* . / . ." : '*' a mine, '.' free, rows separated by '/'.
Layout LayoutFromText(std::string_view text) {
  Layout l;
  int row = 0;
  for (char c : text) {
    if (c == '/') {
      l.width = row;
      row = 0;
      ++l.height;
    } else if (c == '*' || c == '.') {
      l.mines.push_back(c == '*');
      ++row;
    }
  }
  l.width = row;
  ++l.height;
  return l;
}

// A second player, written apart from the solver and as plainly as possible: the rule of
// one number (all its mines flagged: the rest is safe; as many closed cells as mines left:
// all mines) until it stalls, then, for every closed cell next to an open number, a search
// for any placement that fits every number and the count with the cell a mine, and one
// with it safe. The cells no number sees are settled by the totals the search allows.
class PlainPlayer {
 public:
  PlainPlayer(int w, int h, const std::vector<uint8_t>& mines)
      : w_(w), h_(h), mine_(mines), number_(mines.size()), state_(mines.size(), kHidden) {
    for (int i = 0; i < w * h; ++i) {
      Around(w, h, i, [&](int j) { number_[i] += mine_[j]; });
      total_ += mine_[i];
    }
    safeLeft_ = w * h - total_;
  }

  bool Clears(int first) {
    if (mine_[first]) return false;
    Open(first);
    while (safeLeft_ > 0)
      if (!OneNumberRule() && !Search()) return false;
    return true;
  }

 private:
  enum : uint8_t { kHidden, kOpen, kFlagged };

  void Open(int c) {
    if (state_[c] != kHidden) return;
    ASSERT_FALSE(mine_[c]) << "the plain player opened a mine";
    state_[c] = kOpen;
    --safeLeft_;
    todo_.push_back(c);
    if (number_[c] == 0) Around(w_, h_, c, [&](int j) { Open(j); });
  }

  // Reads the open numbers in `todo_` (each opened cell, and the open cells around each
  // new flag, go there) until none is left.
  bool OneNumberRule() {
    bool progress = false;
    while (!todo_.empty()) {
      const int i = todo_.back();
      todo_.pop_back();
      int flags = 0, hidden = 0;
      Around(w_, h_, i, [&](int j) {
        flags += state_[j] == kFlagged;
        hidden += state_[j] == kHidden;
      });
      if (hidden == 0 || (flags != number_[i] && flags + hidden != number_[i])) continue;
      const bool safe = flags == number_[i];
      Around(w_, h_, i, [&](int j) {
        if (state_[j] != kHidden) return;
        if (safe)
          Open(j);
        else
          Flag(j);
      });
      progress = true;
    }
    return progress;
  }

  void Flag(int c) {
    state_[c] = kFlagged;
    Around(w_, h_, c, [&](int j) {
      if (state_[j] == kOpen) todo_.push_back(j);
    });
  }

  // Is there a placement of the frontier, with `fixed` forced to `value` (fixed < 0: no
  // cell forced), whose mine total t lies in [lo, hi] and fits every open number?
  bool Exists(int fixed, int value, int lo, int hi) {
    std::fill(guess_.begin(), guess_.end(), -1);
    if (fixed >= 0) guess_[fixed] = static_cast<int8_t>(value);
    return Place(0, 0, lo, hi);
  }

  bool Fits(int cell) {
    // Every open number next to `cell`: not over its count, and enough closed cells
    // left unset to reach it.
    bool ok = true;
    Around(w_, h_, cell, [&](int n) {
      if (state_[n] != kOpen) return;
      int have = 0, unset = 0;
      Around(w_, h_, n, [&](int j) {
        if (state_[j] == kFlagged) ++have;
        if (state_[j] != kHidden) return;
        if (value_[j] < 0)
          ++unset;
        else
          have += value_[j];
      });
      if (have > number_[n] || have + unset < number_[n]) ok = false;
    });
    return ok;
  }

  bool Place(size_t k, int t, int lo, int hi) {
    if (t > hi || t + static_cast<int>(order_.size() - k) < lo) return false;
    if (k == order_.size()) {
      for (int c : order_) seen_[c] |= value_[c] ? 2 : 1;  // remember what each cell can be
      return true;
    }
    const int c = order_[k];
    for (int v = 0; v <= 1; ++v) {
      if (guess_[c] >= 0 && guess_[c] != v) continue;
      value_[c] = static_cast<int8_t>(v);
      if (Fits(c) && Place(k + 1, t + v, lo, hi)) {
        value_[c] = -1;
        return true;
      }
    }
    value_[c] = -1;
    return false;
  }

  bool Search() {
    const int n = w_ * h_;
    order_.clear();
    int outside = 0, flags = 0;
    for (int i = 0; i < n; ++i) {
      flags += state_[i] == kFlagged;
      if (state_[i] != kHidden) continue;
      bool seen = false;
      Around(w_, h_, i, [&](int j) { seen |= state_[j] == kOpen; });
      if (seen)
        order_.push_back(i);
      else
        ++outside;
    }
    const int left = total_ - flags;
    value_.assign(n, -1);
    guess_.assign(n, -1);
    seen_.assign(n, 0);
    std::vector<int> safe, mines;
    for (int c : std::vector<int>(order_)) {
      if (seen_[c] == 3) continue;  // already seen both ways in some placement
      // Start each search at the cell asked about, so that a contradiction near it is
      // found before unrelated cells vary.
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return std::max(std::abs(a % w_ - c % w_), std::abs(a / w_ - c / w_)) <
               std::max(std::abs(b % w_ - c % w_), std::abs(b / w_ - c / w_));
      });
      if (!(seen_[c] & 2) && !Exists(c, 1, left - outside, left))
        safe.push_back(c);
      else if (!(seen_[c] & 1) && !Exists(c, 0, left - outside, left))
        mines.push_back(c);
    }
    // What was proved from less stays true as more is known.
    for (int c : safe) Open(c);
    for (int c : mines) Flag(c);
    if (!safe.empty() || !mines.empty()) return true;
    if (outside == 0) return false;
    // The far cells hold left - t mines: none if no placement has t < left, all if none
    // has t > left - outside.
    if (!Exists(-1, 0, left - outside, left - 1)) {
      for (int i = 0; i < n; ++i)
        if (state_[i] == kHidden && std::find(order_.begin(), order_.end(), i) == order_.end())
          Open(i);
      return true;
    }
    if (!Exists(-1, 0, left - outside + 1, left)) {
      for (int i = 0; i < n; ++i)
        if (state_[i] == kHidden && std::find(order_.begin(), order_.end(), i) == order_.end())
          Flag(i);
      return true;
    }
    return false;
  }

  int w_, h_;
  std::vector<uint8_t> mine_;
  std::vector<int> number_;
  std::vector<uint8_t> state_;
  int total_ = 0, safeLeft_ = 0;
  std::vector<int> order_, todo_;
  std::vector<int8_t> value_, guess_;
  std::vector<uint8_t> seen_;
};

std::vector<uint8_t> RowAndColumn(int w, int h, int first) {
  std::vector<uint8_t> forbidden(w * h);
  for (int i = 0; i < w * h; ++i) forbidden[i] = i % w == first % w || i / w == first / w;
  return forbidden;
}

struct Mode {
  const char* name;
  int width, height, mines;
};

class ThousandBoards : public ::testing::TestWithParam<Mode> {};

// The game keeps the first cell's row and column free in every mode. Each board must be
// cleared from its first opening by the plain player, and by ClearsWithoutGuess, whose
// player proves more than the one the generator plays with.
TEST_P(ThousandBoards, ClearWithoutGuessForAPlainPlayer) {
  const Mode m = GetParam();
  int fallbacks = 0;
  for (int seed = 0; seed < 1000; ++seed) {
    common::Rng rng(seed);
    const int first = rng.Below(m.width * m.height);
    const auto forbidden = RowAndColumn(m.width, m.height, first);
    const NoGuessResult r = PlaceMinesNoGuess(m.width, m.height, m.mines, first, forbidden,
                                              [&rng](int n) { return rng.Below(n); });
    ASSERT_EQ(r.mines.size(), forbidden.size());
    ASSERT_EQ(std::count(r.mines.begin(), r.mines.end(), 1), m.mines) << "seed " << seed;
    for (size_t i = 0; i < forbidden.size(); ++i)
      ASSERT_FALSE(forbidden[i] && r.mines[i]) << "seed " << seed;
    if (r.fallback) {
      ++fallbacks;
      continue;
    }
    ASSERT_TRUE(PlainPlayer(m.width, m.height, r.mines).Clears(first)) << "seed " << seed;
    ASSERT_TRUE(ClearsWithoutGuess(m.width, m.height, r.mines, first)) << "seed " << seed;
  }
  EXPECT_EQ(fallbacks, 0);
}

INSTANTIATE_TEST_SUITE_P(PlaceMinesNoGuess, ThousandBoards,
                         ::testing::Values(Mode{"Beginner", 9, 9, 10},
                                           Mode{"Intermediate", 16, 16, 40},
                                           Mode{"Expert", 30, 16, 99}, Mode{"Dense", 9, 9, 35}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                           return std::string(info.param.name);
                         });

TEST(PlaceMinesNoGuess, SameRandomSequenceSameBoard) {
  auto make = [](uint64_t seed) {
    common::Rng rng(seed);
    return PlaceMinesNoGuess(30, 16, 99, 100, RowAndColumn(30, 16, 100),
                             [&rng](int n) { return rng.Below(n); })
        .mines;
  };
  EXPECT_EQ(make(11), make(11));
  EXPECT_NE(make(11), make(12));
}

TEST(PlaceMinesNoGuess, ImpossibleRequestsFallBack) {
  common::Rng rng(1);
  auto random = [&rng](int n) { return rng.Below(n); };
  // Every cell sees the first one: its number can never be told apart.
  const NoGuessResult guess = PlaceMinesNoGuess(2, 2, 1, 0, {1, 0, 0, 0}, random, 20);
  EXPECT_TRUE(guess.fallback);
  EXPECT_EQ(guess.attempts, 20);
  EXPECT_EQ(guess.mines.size(), 4u);
  EXPECT_EQ(std::count(guess.mines.begin(), guess.mines.end(), 1), 1);
  EXPECT_EQ(guess.mines[0], 0);
  // More mines than allowed cells: every allowed cell gets one.
  const NoGuessResult full = PlaceMinesNoGuess(3, 1, 5, 0, {1, 0, 0}, random);
  EXPECT_TRUE(full.fallback);
  EXPECT_EQ(full.mines, (std::vector<uint8_t>{0, 1, 1}));
  // The first cell stays free even when the caller forgets it.
  const NoGuessResult ring = PlaceMinesNoGuess(3, 3, 8, 4, std::vector<uint8_t>(9, 0), random);
  EXPECT_FALSE(ring.fallback);
  EXPECT_EQ(ring.mines, (std::vector<uint8_t>{1, 1, 1, 1, 0, 1, 1, 1, 1}));
  for (const NoGuessResult& bad : {PlaceMinesNoGuess(3, 1, 1, 7, {1, 0, 0}, random),
                                   PlaceMinesNoGuess(3, 2, 1, 0, {1, 0, 0}, random)}) {
    EXPECT_TRUE(bad.fallback);  // first off the board; forbidden not width * height
    EXPECT_TRUE(bad.mines.empty());
  }
}

TEST(ClearsWithoutGuess, SmallLayouts) {
  struct Case {
    const char* layout;
    int first;
    bool clears;
  };
  const Case cases[] = {
      {". . . / . . .", 0, true},          // one opening clears it
      {"* .", 1, true},                    // nothing left to open
      {"* . / . .", 3, false},             // a one with three closed cells around
      {"* . / . .", 0, false},             // on the mine
      {". . * / . . . / . . .", 6, true},  // the opening shows where the mine is
      {"* . * / . . . / . . .", 7, true},  // 1 2 1 under the top row
      {"* . / . . / . .", 5, false},       // two ones over the same two cells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const Layout l = LayoutFromText(c.layout);
    EXPECT_EQ(ClearsWithoutGuess(l.width, l.height, l.mines, c.first), c.clears);
    EXPECT_EQ(PlainPlayer(l.width, l.height, l.mines).Clears(c.first), c.clears);
  }
  EXPECT_FALSE(ClearsWithoutGuess(2, 2, {0, 0, 0}, 0));
  EXPECT_FALSE(ClearsWithoutGuess(2, 2, {0, 0, 0, 0}, 4));
}

TEST(ThreeBV, CountsOpeningsAndLoneNumbers) {
  struct Case {
    const char* layout;
    int clicks;
  };
  const Case cases[] = {
      {". . . / . . . / . . .", 1},  // one opening
      {". . . / . * . / . . .", 8},  // eight numbers, no opening
      {"* . . / . . . / . . .", 1},  // the opening reaches every number
      {". . * . .", 2},              // an opening on either side
      {"* . * / . . . / * . *", 5},  // the centre is a 4, every cell a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const Layout l = LayoutFromText(c.layout);
    EXPECT_EQ(ThreeBV(l.width, l.height, l.mines), c.clicks);
  }
  EXPECT_EQ(ThreeBV(2, 2, {0, 0, 0}), 0);
}

}  // namespace
