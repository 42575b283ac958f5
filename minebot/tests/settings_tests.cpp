// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "minebot/settings.h"

namespace minebot {
namespace {

// Names the entries p1, p2 and so on from the top, so a test can see which one moved. Entries
// beyond the given values stay at their defaults.
ScoreTable Table(std::initializer_list<int> values) {
  ScoreTable t;
  int i = 0;
  for (int v : values) {
    t[static_cast<std::size_t>(i)] = {"p" + std::to_string(i + 1), v};
    ++i;
  }
  return t;
}

TEST(InsertScore, PlacesTiesAboveAndDropsTheLast) {
  ScoreTable t = Table({90, 80, 70, 60, 50, 40, 30, 20});
  // The new 70 goes to index 2, ahead of p3 with the same value. The entries below move down by
  // one, so p8 with 20 drops out and p7 with 30 is last.
  InsertScore(t, "new", 70);
  EXPECT_EQ(t[2], (tScore{"new", 70}));
  EXPECT_EQ(t[3], (tScore{"p3", 70}));
  EXPECT_EQ(t[7], (tScore{"p7", 30}));

  ScoreTable before = t;
  // 10 is less than the last value, 30, so there is no place for it and the table stays as it was.
  InsertScore(t, "low", 10);
  EXPECT_EQ(t, before);

  InsertScore(t, "top", 1000);
  EXPECT_EQ(t[0].name, "top");
  EXPECT_EQ(t[1].name, "p1");

  // An empty table (all 0) takes a result of 0 at the top, and a negative one nowhere.
  ScoreTable z;
  InsertScore(z, "neg", -1);
  EXPECT_EQ(z, ScoreTable{});
  InsertScore(z, "zero", 0);
  EXPECT_EQ(z[0].name, "zero");
}

}  // namespace
}  // namespace minebot
