#include <gtest/gtest.h>

#include "solver/solver.h"

using namespace solver;

TEST(Analyse, OneTwoOne) {
  const Analysis a = Analyse(BoardFromText(". . . . . / 1 1 2 1 1", 2));
  EXPECT_EQ(a.safe, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(a.mines, (std::vector<int>{1, 3}));
}
