// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "support.h"

namespace loco_z47 {
namespace {

using test::At;
using test::Idle;
using test::MakeGame;
using test::Pos;
using test::SetMine;

TEST(Steering, StepEaseAndTurn) {
  struct Case {
    const char* what;
    bool (*steer)(float& value, float target, float step);
    float value, target, step;
    float expected;
    bool arrived;
  };
  const Case cases[] = {
      {"step up", StepToward, 0, 10, 1, 1, false},
      {"step down", StepToward, 10, 0, 1, 9, false},
      {"lands when within", StepToward, 9.5f, 10, 1, 10, true},
      {"exact step lands", StepToward, 9, 10, 1, 10, true},
      {"already there", StepToward, 5, 5, 0.5f, 5, true},
      // Turning takes the short way round and never wraps the angle.
      {"right to down", TurnToward, 0, 90, 0.5f, 0.5f, false},
      {"right to up goes through -90", TurnToward, 0, 270, 0.5f, -0.5f, false},
      {"up (as -90) stays up", TurnToward, -90, 270, 0.5f, -90, true},
      {"up back to right", TurnToward, -90, 0, 0.5f, -89.5f, false},
      {"near 360 turns on past it", TurnToward, 350, 0, 0.5f, 350.5f, false},
      {"half way round keeps the target", TurnToward, 0, 180, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    float v = c.value;
    EXPECT_EQ(c.steer(v, c.target, c.step), c.arrived) << c.what;
    EXPECT_FLOAT_EQ(v, c.expected) << c.what;
  }
  float cam = 0;
  EXPECT_FALSE(EaseToward(cam, 216, 0.01f));
  EXPECT_FLOAT_EQ(cam, 2.16f);

  const std::pair<float, int> rounding[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},    {-0.5f, 0},
                                            {-1.5f, -2}, {89.5f, 90}, {44.49f, 44}, {-89.6f, -90}};
  for (auto [v, r] : rounding) EXPECT_EQ(RoundHalfEven(v), r) << v;
  EXPECT_EQ(CosDeg(90), 0.0f);
  EXPECT_EQ(SinDeg(-90), -1.0f);
  EXPECT_EQ(SinDeg(270), -1.0f);
  EXPECT_EQ(CosDeg(-360), 1.0f);
  EXPECT_NEAR(SinDeg(1), 0.0174524f, 1e-6);
}

// The route uses piece 1 for runs both up and down, so the train is first set heading down to give
// that row a definite answer. Pieces 0 and 7 stand for values that are no track.
TEST(Rules, PieceTable) {
  TTrain t;
  t.direction = kDirDown;
  t.targetAngle = 90;
  const std::tuple<int, int, float> table[] = {
      {0, kDirNone, 1}, {1, kDirDown, 90}, {2, kDirRight, 0}, {3, kDirDown, 90},
      {4, kDirUp, 270}, {5, kDirRight, 0}, {6, kDirRight, 0}, {7, kDirNone, 1}};
  for (auto [piece, dir, angle] : table) {
    EXPECT_EQ(PieceDirection(t, piece), dir) << piece;
    EXPECT_EQ(PieceAngle(t, piece), angle) << piece;
  }
}

// A level-1 map with no random mines: the tests lay out their own. A wall of mines in
// column 13 keeps the open start area from flooding into the field.
class Field : public ::testing::Test {
 protected:
  void SetUp() override {
    game = MakeGame({45, 0, 0}, 12);
    for (int r = 1; r <= 10; ++r) SetMine(*game, 13, r);
  }
  TTickEvents Tick(const TTickInput& in) { return GameTick(*game, in, rng); }
  // Returns the events of the last tick only; whatever happened in the earlier ones has to be read
  // from the game.
  TTickEvents Ticks(int n) {
    TTickEvents last;
    for (int i = 0; i < n; ++i) last = Tick(Idle());
    return last;
  }
  // Takes two ticks, one with the button down and one with its release, and the cell opens on the
  // release. Tests that count ticks must allow for both.
  void LeftClick(int c, int r) {
    TTickInput in = At(*game, c, r);
    in.leftDown = true;
    Tick(in);
    in.leftDown = false;
    in.leftUp = true;
    Tick(in);
  }
  void RightClick(int c, int r) {
    TTickInput in = At(*game, c, r);
    in.rightClick = true;
    Tick(in);
  }
  TCell& Cell(int c, int r) { return game->Cell(c, r); }

  std::unique_ptr<TGame> game;
  // Serves the ticks only; the map comes from the seed given to MakeGame.
  common::Rng rng{99};
};

TEST(Rules, FirstTickScoresTheStartAreaAndTheOpeningSpreads) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    auto game = MakeGame({45, 30, 0}, seed);
    common::Rng rng(seed);
    GameTick(*game, Idle(), rng);
    // The start area is 12 columns of 10 rows, and a cell opened with 2 lives is worth 6: 120 * 6
    // = 720.
    ASSERT_EQ(game->score, 720) << seed;
    // Gives the opening time to spread as far as it will go before the final pattern is checked.
    for (int i = 0; i < 200; ++i) GameTick(*game, Idle(), rng);
    int opened = 0;
    for (int c = 1; c <= 45; ++c) {
      for (int r = 1; r <= 10; ++r) {
        const TCell& cell = game->Cell(c, r);
        opened += cell.opened ? 1 : 0;
        ASSERT_FALSE(cell.opened && cell.mined) << seed;
        ASSERT_EQ(cell.kind == kMine, cell.mined);
        if (cell.kind == kMine) continue;
        // A cell without a mine must be open exactly when it is in the start area or touches an
        // open cell of kind 0. The neighbours include frame rows 0 and 11, since the opening can
        // travel along them.
        bool touchesOpenZero = false;
        for (int dc = -1; dc <= 1; ++dc)
          for (int dr = -1; dr <= 1; ++dr) {
            const TCell& n = game->Cell(c + dc, r + dr);
            touchesOpenZero = touchesOpenZero || ((dc || dr) && n.opened && n.kind == 0);
          }
        EXPECT_EQ(cell.opened, c < 13 || touchesOpenZero) << seed << " " << c << "," << r;
      }
    }
    // No mine is opened here, so lives stay at 2 and each open cell has scored 6.
    EXPECT_EQ(game->score, 6 * opened) << seed;
  }
}

TEST_F(Field, OpeningReachesTheCornersThroughTheOpenFrame) {
  // Every cell of column 12 shows a number, but the open frame rows beside it are 0.
  for (int r : {1, 10}) {
    // Takes the wall's mine away at both ends; kind and mined have to change together.
    Cell(13, r).kind = 0;
    Cell(13, r).mined = false;
  }
  Tick(Idle());
  for (int r = 1; r <= 10; ++r) EXPECT_GE(Cell(12, r).kind, 1);
  EXPECT_TRUE(Cell(13, 1).opened);
  EXPECT_TRUE(Cell(13, 10).opened);
  // The mine at (13, 2) gives (13, 1) a number, so the opening stops there.
  EXPECT_FALSE(Cell(14, 1).opened);
}

TEST_F(Field, EveryOpenedCellScoresByTheCoachesOfItsMoment) {
  // Each cell opened lies beside a mine, so that the opening does not spread.
  for (int row = 2; row <= 10; row += 2) SetMine(*game, 31, row);
  // Lets the start area score first, so that its 720 points do not end up in the first difference.
  Ticks(1);
  const int start = game->score;
  struct Case {
    int lives;
    int points;
  };
  int row = 2;
  // A cell pays three points per life at that moment, and a negative count takes points away.
  // Lives of -1 do not end the game here because no opened mine is on the map.
  for (Case k : {Case{2, 6}, Case{1, 3}, Case{0, 0}, Case{-1, -3}, Case{5, 15}}) {
    game->lives = k.lives;
    const int before = game->score;
    Cell(30, row).opened = true;
    row += 2;
    Tick(Idle());
    EXPECT_EQ(game->score - before, k.points) << k.lives;
  }
  EXPECT_GT(game->score, start);
}

TEST_F(Field, ExplosionsCostCoachesUntilTheGameIsLost) {
  SetMine(*game, 20, 5);
  SetMine(*game, 22, 5);
  SetMine(*game, 24, 5);
  Ticks(2);
  LeftClick(20, 5);
  EXPECT_FALSE(Cell(20, 5).exploded);  // the pass meets the opened mine next tick
  Tick(Idle());
  EXPECT_TRUE(Cell(20, 5).exploded);
  EXPECT_EQ(game->lives, 1);
  EXPECT_TRUE(game->flashRising);

  // Both go off in the same pass, taking lives from 1 to -1. The pass had already gone by column
  // 20, so the loss is only noticed in the next tick.
  Cell(22, 5).opened = true;
  Cell(24, 5).opened = true;
  TTickEvents ev = Tick(Idle());
  EXPECT_EQ(ev.explosions, 2);
  EXPECT_EQ(game->lives, -1);
  EXPECT_FALSE(ev.ended);
  const int score = game->score;

  ev = Tick(Idle());  // the first opened mine the pass meets ends it
  EXPECT_TRUE(ev.ended);
  EXPECT_FALSE(ev.won);
  EXPECT_EQ(game->gameState, GameState::Menu);
  EXPECT_EQ(game->score, score);
  EXPECT_EQ(DrawnCoaches(*game), 0);
}

TEST_F(Field, ABonusInTimeSavesTheLastCoach) {
  SetMine(*game, 20, 5);
  Cell(20, 5).opened = true;
  game->lives = 0;
  Tick(Idle());
  EXPECT_EQ(game->lives, -1);
  // A bonus opened ahead of the exploded mine in the pass brings the count back to 0.
  Cell(15, 5).bonus = true;
  // Column 15 comes before column 20 in the pass. In a later column the bonus would come too late,
  // since the exploded mine would be met with lives still at -1.
  Cell(15, 5).opened = true;
  TTickEvents ev = Tick(Idle());
  EXPECT_EQ(ev.bonusesCollected, 1);
  EXPECT_FALSE(ev.ended);
  EXPECT_EQ(game->lives, 0);
  EXPECT_FALSE(Cell(15, 5).bonus);
  // The exploded mine stays opened and is met again in each pass, so the rescue has to hold.
  Ticks(10);
  EXPECT_EQ(game->gameState, GameState::Play);
}

TEST_F(Field, FlashRisesAndFades) {
  SetMine(*game, 20, 5);
  Cell(20, 5).opened = true;
  Tick(Idle());
  EXPECT_EQ(game->flashAlpha, 15);
  int ticks = 0;
  while (game->flashRising) {
    Tick(Idle());
    ++ticks;
  }
  // The first tick gave 15, and 16 more steps of 15 reach 255. That same tick already fades by 5,
  // which leaves 250.
  EXPECT_EQ(ticks, 16);
  EXPECT_EQ(game->flashAlpha, 250);
  // Starts at 1 for the fading step already taken; the remaining 250 need 50 ticks at 5 each.
  ticks = 1;
  while (game->flashAlpha > 0) {
    Tick(Idle());
    ++ticks;
  }
  EXPECT_EQ(ticks, 51);
}

TEST_F(Field, FlagsClearOneAfterAnotherInTheirOrder) {
  SetMine(*game, 20, 3);  // a mine under the first flag
  Ticks(1);
  RightClick(20, 3);  // tick F: becomes the target at once
  EXPECT_TRUE(Cell(20, 3).flagged);
  EXPECT_EQ(Cell(20, 3).flagOrder, 1);
  EXPECT_EQ(Cell(20, 3).defuseTicks, 2);
  RightClick(25, 7);  // a flag without a mine waits
  EXPECT_EQ(Cell(25, 7).flagOrder, 2);
  EXPECT_EQ(Cell(25, 7).defuseTicks, 1);

  // The second right click was itself tick F + 1, so 156 more make F + 157. The count was 2 at F
  // and grows by one a tick: 159 now, and 160 clears the flag.
  Ticks(156);  // F + 157
  EXPECT_FALSE(Cell(20, 3).opened);
  EXPECT_EQ(Cell(20, 3).defuseTicks, 159);
  Ticks(1);  // F + 158: cleared
  EXPECT_TRUE(Cell(20, 3).opened);
  // Clearing drops mined but leaves kind at kMine, so the opened cell does not explode and still
  // counts as a mine in kind.
  EXPECT_FALSE(Cell(20, 3).mined);
  EXPECT_FALSE(Cell(20, 3).exploded);
  EXPECT_EQ(Cell(20, 3).kind, kMine);
  EXPECT_EQ(game->defuseTarget, 2);
  EXPECT_EQ(Cell(25, 7).defuseTicks, 1);

  // The waiting flag stood still at 1 until it became the target, so it needs 159 ticks of its own
  // to reach 160.
  Ticks(158);
  EXPECT_FALSE(Cell(25, 7).opened);
  Ticks(1);
  EXPECT_TRUE(Cell(25, 7).opened);
  EXPECT_EQ(game->lives, 2);
}

TEST_F(Field, TakingAFlagOffStartsItsClearingAgain) {
  Ticks(1);
  RightClick(20, 3);
  Ticks(50);
  RightClick(20, 3);  // off
  EXPECT_FALSE(Cell(20, 3).flagged);
  EXPECT_EQ(Cell(20, 3).defuseTicks, 0);
  Ticks(5);
  EXPECT_EQ(Cell(20, 3).defuseTicks, 0);
  RightClick(20, 3);  // on again, with a new order that becomes the target next tick
  // The order is 3 and not 2, because the numbering also moved on when the flag came off. The 50
  // ticks already spent are lost.
  EXPECT_EQ(Cell(20, 3).flagOrder, 3);
  EXPECT_EQ(Cell(20, 3).defuseTicks, 1);
  Ticks(158);
  EXPECT_FALSE(Cell(20, 3).opened);
  Ticks(1);
  EXPECT_TRUE(Cell(20, 3).opened);
}

TEST_F(Field, ClicksOpenCellsEvenUnderAFlag) {
  // Each of these mines gives the cells clicked beside it a number, so opening one does not spread
  // to others the test expects closed.
  SetMine(*game, 20, 5);
  SetMine(*game, 26, 5);
  SetMine(*game, 35, 1);
  Ticks(1);
  LeftClick(25, 5);
  EXPECT_TRUE(Cell(25, 5).opened);
  EXPECT_EQ(Cell(25, 5).defuseTicks, kClickedTicks);

  RightClick(20, 5);
  LeftClick(20, 5);  // a flag does not protect from a click
  Tick(Idle());
  EXPECT_TRUE(Cell(20, 5).opened);
  EXPECT_TRUE(Cell(20, 5).exploded);
  EXPECT_EQ(game->lives, 1);

  // Press on one cell, slide to another, release there: only the second opens.
  TTickInput in = At(*game, 35, 2);
  // The button is held over two ticks at different cells, so the press has to follow the pointer
  // before the release.
  in.leftDown = true;
  Tick(in);
  EXPECT_TRUE(Cell(35, 2).pressed);
  in = At(*game, 36, 2);
  in.leftDown = true;
  Tick(in);
  EXPECT_FALSE(Cell(35, 2).pressed);
  in.leftDown = false;
  in.leftUp = true;
  Tick(in);
  EXPECT_FALSE(Cell(35, 2).opened);
  EXPECT_TRUE(Cell(36, 2).opened);
}

TEST_F(Field, DoubleClickOpensTheUnflaggedNeighboursOfANumber) {
  SetMine(*game, 20, 4);
  SetMine(*game, 20, 6);
  Ticks(1);
  ASSERT_EQ(Cell(21, 5).kind, 2);
  TTickInput dbl = At(*game, 21, 5);
  dbl.leftDoubleClick = true;

  RightClick(20, 4);
  Tick(dbl);  // one flag for a 2: nothing
  for (auto [c, r] : {Pos{22, 5}, Pos{20, 6}, Pos{21, 4}}) EXPECT_FALSE(Cell(c, r).opened);

  RightClick(22, 5);                 // a wrong second flag is enough
  ASSERT_FALSE(Cell(21, 5).opened);  // and the number itself may still be closed
  Tick(dbl);
  // Of the eight neighbours two are flagged, so the other six open, the unflagged mine at (20, 6)
  // among them.
  for (auto [c, r] : {Pos{20, 5}, Pos{21, 4}, Pos{22, 4}, Pos{21, 6}, Pos{22, 6}, Pos{20, 6}})
    EXPECT_TRUE(Cell(c, r).opened) << c << "," << r;
  EXPECT_FALSE(Cell(20, 4).opened);
  EXPECT_FALSE(Cell(22, 5).opened);
  Tick(Idle());  // the mine at (20, 6) lay before the number in the pass
  EXPECT_EQ(game->lives, 1);
}

TEST_F(Field, TheTrainSetsOffAMineUnderAFlagNotYetCleared) {
  // Uses a map of its own, without the fixture's wall of mines.
  auto game2 = MakeGame({45, 0, 0}, 12);
  const std::vector<Pos> track = test::WalkTrack(*game2);
  const Pos third = track[2];
  SetMine(*game2, third.c, third.r);
  // The third cell of the track lies in the open start area, so it has to be closed again for the
  // flag to mean anything.
  game2->Cell(third.c, third.r).opened = false;
  game2->Cell(third.c, third.r).flagged = true;
  game2->Cell(third.c, third.r).flagOrder = 7;  // not the one being cleared
  common::Rng rng2(1);
  int ticks = 0;
  // The limit makes a train that never gets there fail the test instead of hanging it.
  while (!game2->Cell(third.c, third.r).exploded && ticks < 400) {
    GameTick(*game2, Idle(), rng2);
    ++ticks;
  }
  EXPECT_TRUE(game2->Cell(third.c, third.r).exploded);
  EXPECT_EQ(game2->lives, 1);
}

TEST_F(Field, BonusesArriveOnTheFifthTickInClosedCells) {
  auto g = MakeGame({45, 30, 5}, 8);
  common::Rng r(8);
  // Four ticks bring no bonus, and the fifth places all five at once.
  for (int i = 0; i < 4; ++i) GameTick(*g, Idle(), r);
  auto count = [&] {
    int n = 0;
    for (int c = 1; c <= 45; ++c)
      for (int row = 1; row <= 10; ++row) {
        const TCell& cell = g->Cell(c, row);
        if (!cell.bonus) continue;
        ++n;
        EXPECT_FALSE(cell.opened);
        EXPECT_GE(c, 13);
        EXPECT_LE(c, 44);
      }
    return n;
  };
  EXPECT_EQ(count(), 0);
  GameTick(*g, Idle(), r);
  EXPECT_EQ(count(), 5);
  EXPECT_TRUE(g->bonusesPlaced);
  // Collecting one adds a coach.
  for (int c = 13; c <= 44; ++c)
    for (int row = 1; row <= 10; ++row)
      if (g->Cell(c, row).bonus) {
        g->Cell(c, row).opened = true;
        GameTick(*g, Idle(), r);
        EXPECT_EQ(g->lives, 3);
        return;
      }
}

TEST_F(Field, TrailRecordsEveryMoveForTheCoaches) {
  const TTrain before = game->train;
  Tick(Idle());
  const TTrain& t = game->train;
  EXPECT_EQ(t.trail[kTrailLast], (THistoryPoint{t.x, t.y, t.drawAngle}));
  EXPECT_EQ(t.trail[kTrailLast - 1], before.trail[kTrailLast]);
  // Each move shifts the trail down by one entry and drops the oldest.
  EXPECT_EQ(t.trail[0], before.trail[1]);
  EXPECT_EQ(t.rect, (TRect{t.x + 1, t.y + 1, 22, 22}));
  game->lives = 12;
  EXPECT_EQ(DrawnCoaches(*game), kMaxDrawnCoaches);
  // The last coach that can be drawn reads the oldest entry, so raising kMaxDrawnCoaches needs a
  // longer trail as well.
  EXPECT_EQ(CoachTrailIndex(kMaxDrawnCoaches), 0);
}

TEST_F(Field, EscapePausesAndContinueRestoresTheView) {
  game->camera.x = 216;
  TTickInput esc = Idle();
  esc.escapePressed = true;
  TTickEvents ev = Tick(esc);
  EXPECT_TRUE(ev.paused);
  EXPECT_TRUE(game->paused);
  EXPECT_EQ(game->gameState, GameState::Menu);
  EXPECT_EQ(game->camera.x, 0);
  EXPECT_EQ(game->savedCameraX, 216);
  const TTrain train = game->train;
  EXPECT_TRUE(ContinueGame(*game));
  EXPECT_EQ(game->gameState, GameState::Play);
  EXPECT_EQ(game->camera.x, 216);
  EXPECT_EQ(game->camera.y, 0);
  EXPECT_EQ(game->train, train);
  // The first call used up the pause, so a second one is refused.
  EXPECT_FALSE(ContinueGame(*game));
}

TEST_F(Field, AGameWonInThePausingTickCannotBeContinued) {
  // The last column ends at 24 * 45 = 1080, which puts the train 5 past the map. Its rect has to
  // be moved along with it.
  game->train.x = 24 * 45 + 5;
  game->train.rect.x = game->train.x + 1;
  TTickInput esc = Idle();
  esc.escapePressed = true;
  TTickEvents ev = Tick(esc);
  EXPECT_TRUE(ev.paused);
  EXPECT_TRUE(ev.ended);
  EXPECT_TRUE(ev.won);
  EXPECT_FALSE(game->paused);
  EXPECT_FALSE(ContinueGame(*game));
  EXPECT_EQ(game->gameState, GameState::Menu);
}

// The train runs the whole track on its own: it steers onto every cell but the corners,
// in order, comes out of each corner exactly on the cell after it, and leaves the map.
// The view scrolls in steps of 216 and stops where the map ends.
void RunThrough(const TLevel& level, std::uint64_t seed, const std::vector<float>& stops) {
  SCOPED_TRACE("N=" + std::to_string(level.lastColumn) + " seed=" + std::to_string(seed));
  auto game = MakeGame(level, seed);
  common::Rng rng(seed);
  const std::vector<Pos> track = test::WalkTrack(*game);
  std::size_t next = 0;
  std::vector<float> cameraStops;
  bool wasMoving = false;
  int ticks = 0;
  TTickEvents ev;
  while (!ev.ended && ticks < 40000) {
    const float trainX = game->train.x;
    const bool moving = game->cameraMoving;
    ev = GameTick(*game, Idle(), rng);
    ++ticks;
    // Uses the state from before the tick, since the train may still move in the tick that starts
    // a scroll.
    if (moving) {
      ASSERT_EQ(game->train.x, trainX) << "the train stands while the view scrolls";
    }
    if (wasMoving && !game->cameraMoving) cameraStops.push_back(game->camera.x);
    wasMoving = game->cameraMoving;
    // Cells passed in this tick must be the next non-corner cells of the track.
    while (next < track.size()) {
      // next is the first track cell not yet accounted for. It steps over passed cells and over
      // corners, which must never be marked as passed.
      const TCell& cell = game->Cell(track[next].c, track[next].r);
      if (test::IsCorner(cell.piece)) {
        EXPECT_FALSE(cell.passed);
        ++next;
        continue;
      }
      if (!cell.passed) break;
      if (next > 0 && test::IsCorner(game->Cell(track[next - 1].c, track[next - 1].r).piece)) {
        // Out of the corner the turn is all but done; the last degrees finish on the
        // straight.
        const float left = std::remainder(game->train.moveAngle - game->train.targetAngle, 360.0f);
        // remainder folds the difference into -180 to 180, so that -90 and 270 count as the same
        // angle.
        EXPECT_LE(std::fabs(left), 3.0f) << next;
      }
      ++next;
    }
    // Nothing beyond next may be passed yet, which catches a train that skips a cell.
    for (std::size_t k = next; k < track.size(); ++k)
      ASSERT_FALSE(game->Cell(track[k].c, track[k].r).passed) << "out of order at " << k;
  }
  EXPECT_TRUE(ev.ended);
  EXPECT_TRUE(ev.won);
  EXPECT_EQ(next, track.size());
  for (const Pos& p : track) EXPECT_TRUE(game->Cell(p.c, p.r).opened);
  EXPECT_EQ(cameraStops, stops);
  EXPECT_EQ(game->lives, 2);
}

TEST(Train, RunsTheWholeTrackOnLevelOne) {
  // 45 columns of 24 are 1080 wide and the screen shows 640, so the view can travel 440: two steps
  // of 216. The 83 columns of level three leave 1352, enough for six.
  for (std::uint64_t seed = 1; seed <= 10; ++seed) RunThrough({45, 0, 0}, seed, {216, 432});
}

TEST(Train, RunsTheWholeTrackOnLevelThree) {
  for (std::uint64_t seed = 1; seed <= 4; ++seed)
    RunThrough({83, 0, 0}, seed, {216, 432, 648, 864, 1080, 1296});
}

TEST_F(Field, NothingButExplosionsMovesWhileTheViewScrolls) {
  Tick(Idle());
  // Starts a scroll by hand; its target is far enough off that the view is still moving through
  // the few ticks below.
  game->cameraMoving = true;
  game->cameraTarget = 216;
  SetMine(*game, 20, 5);
  const float x = game->train.x;
  RightClick(25, 5);
  LeftClick(26, 5);
  EXPECT_FALSE(Cell(25, 5).flagged);
  EXPECT_FALSE(Cell(26, 5).opened);
  // The clicks were ignored, so the mine is opened directly to show that explosions still count
  // during a scroll.
  Cell(20, 5).opened = true;
  Tick(Idle());
  EXPECT_EQ(game->lives, 1);
  EXPECT_GT(game->flashAlpha, 0);
  EXPECT_EQ(game->train.x, x);
}

}  // namespace
}  // namespace loco_z47
