// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <pthread.h>

#include "test_levels.h"

namespace minebot {
namespace {

using namespace minebot::testing;

FieldInput Keys(bool up, bool down, bool left, bool right) {
  FieldInput in = Idle();
  in.up = up;
  in.down = down;
  in.left = left;
  in.right = right;
  return in;
}

FieldInput Click(const TField& f, int x, int y, bool dig) {
  FieldInput in = MouseOn(f, x, y);
  (dig ? in.digPressed : in.flagPressed) = true;
  return in;
}

// The robot stands on a pad at (1, 1) and tries to step right onto (2, 1).
struct StepCase {
  const char* name;
  char target;  // picture character of the target cell
  bool opened;
  bool moves;
};

class StepTarget : public ::testing::TestWithParam<StepCase> {};

// The picture's rows run from the top down, so the middle string is y = 1. One tick is enough,
// because TryMove changes the robot's cell when the step starts.
TEST_P(StepTarget, OnlyOpenedPassableCellsCanBeEntered) {
  const StepCase& c = GetParam();
  std::string middle = std::string("#P") + c.target;
  std::vector<std::pair<int, int>> opened;
  if (c.opened) opened.push_back({2, 1});
  TField f = MakeField({"###", middle, "###"}, 1, 1, 100, opened);
  UpdateField(f, Keys(false, false, false, true));
  EXPECT_EQ(f.moving, c.moves);
  EXPECT_EQ(f.robotX, c.moves ? 2 : 1);
}

// An opened mine can be entered, while an opened crater or wall cannot: being opened is needed but
// does not suffice.
INSTANTIATE_TEST_SUITE_P(Kinds, StepTarget,
                         ::testing::Values(StepCase{"OpenedGround", '.', true, true},
                                           StepCase{"ClosedGround", '.', false, false},
                                           StepCase{"OpenedMine", '*', true, true},
                                           StepCase{"ClosedMine", '*', false, false},
                                           StepCase{"OpenedCrater", 'o', true, false},
                                           StepCase{"Pad", 'P', true, true},
                                           StepCase{"Exit", 'E', true, true},
                                           StepCase{"OpenedWall", '#', true, false},
                                           StepCase{"ClosedWall", '#', false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One starting tick, 30 more and a last one make 32; at two pixels a tick the view has then moved
// 64, one cell.
TEST(Walking, StepTakes32TicksAndHoldingAKeyWalksOn) {
  // A corridor of opened cells ending at a closed one.
  TField f = MakeField({"P...."}, 0, 0, 100, {{1, 0}, {2, 0}, {3, 0}});
  FieldInput right = Keys(false, false, false, true);
  UpdateField(f, right);
  EXPECT_EQ(f.robotX, 1);  // the robot's cell changes when the step starts
  Ticks(f, 30, Idle());
  EXPECT_TRUE(f.moving);
  UpdateField(f, Idle());
  EXPECT_FALSE(f.moving);
  EXPECT_FLOAT_EQ(f.fieldCamera.x, 64);

  // Time for five steps, but only two more cells are open: 64 + 2 * 64 = 192.
  Ticks(f, 32 * 5, right);
  EXPECT_EQ(f.robotX, 3);  // stops before the closed cell
  EXPECT_FLOAT_EQ(f.fieldCamera.x, 192);
  EXPECT_FALSE(f.moving);
}

// Up is not pressed, so down is the first TryMove to succeed; it sets moving, and left and right
// are then refused although their cells are open.
TEST(Walking, FirstKeyInOrderUpDownLeftRightWins) {
  TField f = MakeField({"...", "...", "..."}, 1, 1, 100,
                       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
  UpdateField(f, Keys(false, true, true, true));
  EXPECT_EQ(f.moveDir, kDown);
  EXPECT_EQ(f.robotY, 0);
  EXPECT_FLOAT_EQ(f.fieldCamera.y, 2);  // down moves the camera down the screen
}

// The dig runs for ten ticks after the click, so the key in the next tick falls within it. (1, 0)
// is open, which leaves digging as the only reason to refuse.
TEST(Walking, NoStepWhileADigRuns) {
  TField f = MakeField({"...", "P.."}, 0, 0, 100, {{1, 0}});
  UpdateField(f, Click(f, 2, 1, true));
  ASSERT_TRUE(f.digging);
  UpdateField(f, Keys(false, false, false, true));
  EXPECT_EQ(f.robotX, 0);
}

struct DigCase {
  int x, y;
  bool dug;
};

class DigReach : public ::testing::TestWithParam<DigCase> {};

// The larger of the two axis differences counts: (3, 3) is 2 from the robot and within reach, (4,
// 1) is 3 and not. The dig and its sound start in the tick of the click.
TEST_P(DigReach, OnlyClosedCellsWithinTwoCanBeDug) {
  // Robot at (1, 1); (0, 0) opened by the file; the wall at (2, 3) is in reach.
  TField f = MakeField({"..#...", "......", "......", "......"}, 1, 1, 100, {{0, 0}, {1, 1}});
  const DigCase& c = GetParam();
  FieldSounds s = UpdateField(f, Click(f, c.x, c.y, true));
  EXPECT_EQ(s.dig, c.dug);
  EXPECT_EQ(f.digging, c.dug);
  if (c.dug) {
    EXPECT_TRUE(f.At(c.x, c.y).isOpened);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, DigReach,
                         ::testing::Values(DigCase{3, 3, true},  // two away diagonally
                                           DigCase{3, 0, true}, DigCase{1, 3, true},
                                           DigCase{4, 1, false},  // three away
                                           DigCase{0, 0, false},  // already opened
                                           DigCase{2, 3, false},  // wall
                                           DigCase{5, 3, false}));

// -63 / 64 truncates to 0, which is column 0; -64 / 64 is -1 and lies outside the field.
TEST(Digging, HoverUsesTruncatingDivision) {
  TField f = MakeField({"..", "P."}, 0, 0, 100);
  FieldInput in = MouseOn(f, 0, 1);
  in.mouseX = f.originX - 63;  // up to 63 pixels left of column 0 still addresses it
  UpdateField(f, in);
  EXPECT_TRUE(f.hoverValid);
  EXPECT_EQ(f.hoverX, 0);
  in.mouseX = f.originX - 64;
  UpdateField(f, in);
  EXPECT_FALSE(f.hoverValid);
  // The camera offset counts: after a step right the same window pixel is one cell on.
  in = MouseOn(f, 1, 1);
  f.fieldCamera.x = 64;
  UpdateField(f, in);
  EXPECT_FALSE(f.hoverValid);  // column 2 lies outside the field
}

// DigCell itself refuses the flagged cell. The later flag clicks fail earlier, because UpdateField
// leaves hoverValid false over an opened cell and while a step runs.
TEST(Digging, FlaggedCellCannotBeDugAndFlagsNeedAQuietField) {
  TField f = MakeField({"...", "P.."}, 0, 0, 100, {{1, 0}});
  UpdateField(f, Click(f, 1, 1, false));
  EXPECT_TRUE(f.At(1, 1).isFlagged);
  UpdateField(f, Click(f, 1, 1, true));
  EXPECT_FALSE(f.digging);
  UpdateField(f, Click(f, 1, 0, false));  // opened: no flag
  EXPECT_FALSE(f.At(1, 0).isFlagged);
  UpdateField(f, Keys(false, false, false, true));
  ASSERT_TRUE(f.moving);
  UpdateField(f, Click(f, 2, 1, false));  // no flag during a step
  EXPECT_FALSE(f.At(2, 1).isFlagged);
}

// The click sets digFade to 255; nine ticks bring it to 30 and the tenth to 5, which sets off the
// mine. The blast then lasts 80 ticks. The 1 + 10 + 80 = 91 ticks hold two clock periods of 41,
// hence 85 - 2.
TEST(Digging, DugMineCostsFifteenAtTheClickAndBlowsTenTicksLater) {
  TField f = MakeField({".*.", "P.."}, 0, 0, 100);
  UpdateField(f, Click(f, 1, 1, true));
  EXPECT_EQ(f.timeLeft, 85);
  EXPECT_TRUE(f.minePending);
  FieldSounds s = Ticks(f, 9);
  EXPECT_EQ(f.At(1, 1).cellKind, kMine);
  EXPECT_FALSE(s.mineBlast);
  s = Ticks(f, 1);
  EXPECT_EQ(f.At(1, 1).cellKind, kCrater);
  EXPECT_TRUE(s.mineBlast);
  EXPECT_TRUE(f.exploding);
  EXPECT_FALSE(f.levelOver);
  EXPECT_EQ(f.At(0, 1).nearMines, 0);  // the crater is no mine any more
  Ticks(f, 80);
  EXPECT_FALSE(f.exploding);
  EXPECT_EQ(f.timeLeft, 85 - 2);  // 91 ticks of clock
}

// 14 - 15 is below 0, so the loss is fixed on the click. First minePending and then exploding hold
// levelSettled back, for 10 and 80 ticks.
TEST(Digging, MineWithFourteenLeftLosesAtOnceAndSettlesAfterTheBlast) {
  TField f = MakeField({".*.", "P.."}, 0, 0, 14);
  UpdateField(f, Click(f, 1, 1, true));
  EXPECT_TRUE(f.levelOver);
  EXPECT_FALSE(f.levelWon);
  EXPECT_EQ(f.levelScore, kLostScore);
  Ticks(f, 10);
  EXPECT_TRUE(f.exploding);
  EXPECT_FALSE(f.levelSettled);
  Ticks(f, 80);
  EXPECT_TRUE(f.levelSettled);
}

// The expected vector follows kBlastOrder, which takes the row above from left to right. The flag
// is set by hand to show that the blast removes it.
TEST(Arrival, TwoMinesAroundBlowOnArrivalOneIsSafe) {
  // (0, 1) has one mine around, (1, 1) two.
  TField f = MakeField({"*.*", "...", "P.."}, 0, 0, 100, {{0, 1}, {1, 1}});
  ASSERT_EQ(f.At(0, 1).nearMines, 1);
  ASSERT_EQ(f.At(1, 1).nearMines, 2);
  f.At(2, 2).isFlagged = 1;
  FieldSounds s = Ticks(f, 32, Keys(true, false, false, false));
  EXPECT_EQ(f.robotY, 1);
  EXPECT_FALSE(s.chainBlast);
  s = Ticks(f, 32, Keys(false, false, false, true));
  EXPECT_EQ(f.robotX, 1);
  EXPECT_TRUE(s.chainBlast);
  EXPECT_EQ(f.blastCells, (std::vector<CellPos>{{0, 2}, {2, 2}}));
  EXPECT_EQ(f.At(0, 2).cellKind, kCrater);
  EXPECT_EQ(f.At(2, 2).cellKind, kCrater);
  EXPECT_FALSE(f.At(2, 2).isFlagged);
  EXPECT_EQ(f.At(1, 1).nearMines, 0);
  EXPECT_EQ(f.timeLeft, 100 - 1 - 30);  // one clock unit passed in the 64 ticks
}

// 32 ticks are less than a clock period, so the whole 30 goes on two mines at 15 each; exactly 0
// left already counts as a loss.
TEST(Arrival, ChainBlastThatUsesUpTheTimeLosesTheLevel) {
  TField f = MakeField({"*.*", "...", ".P."}, 1, 0, 30, {{1, 1}});
  Ticks(f, 32, Keys(true, false, false, false));
  EXPECT_EQ(f.timeLeft, 0);
  EXPECT_TRUE(f.levelOver);
  EXPECT_EQ(f.levelScore, kLostScore);
}

// The step starts in the fourth tick and the exit is noticed in the fifth, before the clock has
// taken a unit, so the 50 is whole. The step fills ticks 4 to 35, and the last 30 ticks end it.
TEST(Score, FlagsOnMinesAddFifteenOthersCostFive) {
  // Exit right of the robot; mines at (0, 1) and (1, 1), ground at (2, 1).
  TField f = MakeField({"**.", "PE."}, 0, 0, 50);
  UpdateField(f, Click(f, 0, 1, false));
  UpdateField(f, Click(f, 1, 1, false));
  UpdateField(f, Click(f, 2, 1, false));
  UpdateField(f, Keys(false, false, false, true));
  FieldSounds s = UpdateField(f, Idle());
  EXPECT_TRUE(s.levelDone);
  EXPECT_TRUE(f.levelWon);
  EXPECT_FALSE(f.levelSettled);  // the step is still running
  EXPECT_EQ(f.levelScore, 50 + 15 + 15 - 5);
  Ticks(f, 30);
  EXPECT_TRUE(f.levelSettled);
}

// The clock takes its first unit at tick 41, in the middle of the step. The win is already noted
// by then, but FailLevel overwrites it.
TEST(Score, WinTurnsIntoLossWhenTimeRunsOutBeforeItSettles) {
  TField f = MakeField({"PE"}, 0, 0, 1);
  Ticks(f, 19);
  UpdateField(f, Keys(false, false, false, true));  // tick 20: the step starts
  UpdateField(f, Idle());                           // tick 21: won
  EXPECT_TRUE(f.levelWon);
  Ticks(f, 20);  // tick 41: the clock reaches 0
  EXPECT_FALSE(f.levelWon);
  EXPECT_EQ(f.levelScore, kLostScore);
  EXPECT_FALSE(f.levelSettled);
  Ticks(f, 10);  // the step ends at tick 51
  EXPECT_TRUE(f.levelSettled);
}

// The units go at ticks 41, 82 and 123; 40 + 1 + 81 = 122 is one tick short of the last. With
// nothing moving or blowing, the loss settles in the tick it happens.
TEST(TimeBudget, OneUnitEvery41Ticks) {
  TField f = MakeField({"P."}, 0, 0, 3);
  Ticks(f, 40);
  EXPECT_EQ(f.timeLeft, 3);
  Ticks(f, 1);
  EXPECT_EQ(f.timeLeft, 2);
  Ticks(f, 81);
  EXPECT_EQ(f.timeLeft, 1);
  EXPECT_FALSE(f.levelOver);
  Ticks(f, 1);
  EXPECT_EQ(f.timeLeft, 0);
  EXPECT_TRUE(f.levelOver);
  EXPECT_TRUE(f.levelSettled);
  EXPECT_EQ(f.levelScore, kLostScore);
}

// The column of walls divides the field, so the flood stays on the left and the right side, with
// its mine, stays closed. The flagged cell belongs to the region and is opened with it.
TEST(Flood, OpensTheZeroRegionAndItsBorderAndDropsFlags) {
  TField f = MakeField({"..#..", "..#.*", "..#..", "P.#.."}, 0, 0, 100);
  UpdateField(f, Click(f, 1, 2, false));
  ASSERT_TRUE(f.At(1, 2).isFlagged);
  UpdateField(f, Click(f, 1, 1, true));
  Ticks(f, 10);
  EXPECT_EQ(DumpField(f),
            "..#--\n"
            "..#-m\n"
            "..#--\n"
            "R.#--\n");
  EXPECT_FALSE(f.At(1, 2).isFlagged);
  for (int y = 0; y < 4; ++y) EXPECT_TRUE(f.At(2, y).isOpened) << y;  // walls border it
  for (const FieldCell& c : f.grid) EXPECT_FALSE(c.isVisited);
}

// Asserts nothing itself; the test checks the grid after the join.
void* FloodWholeField(void* arg) {
  TField& f = *static_cast<TField*>(arg);
  UpdateField(f, Click(f, 1, 1, true));
  Ticks(f, 10);
  return nullptr;
}

// Without mines or walls all the ground has count 0, so one dig opens the whole field, 255 x 255
// being the largest the loader accepts. The last string is y = 0, which puts the pad under the
// robot.
TEST(Flood, WholeLargestFieldOnASmallStack) {
  std::vector<std::string> rows(255, std::string(255, '.'));
  rows[254][0] = 'P';
  TField f = MakeField(rows, 0, 0, 100);
  // 256 KiB of stack: a recursive opening of 65,025 cells would not fit.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, FloodWholeField, &f), 0);
  // The join lets the thread finish with f before the loop below reads it.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (const FieldCell& c : f.grid) ASSERT_TRUE(c.isOpened);
}

}  // namespace
}  // namespace minebot
