// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "support.h"

namespace loco_z47 {
namespace {

using test::IsCorner;
using test::MakeGame;
using test::Pos;
using test::WalkTrack;

// Every generated track, over many seeds and map lengths up to the longest.
TEST(Track, ShapeHoldsForManySeeds) {
  // A level is last column, mines, bonuses, so these maps carry only the track; 400 seeds for each
  // of three lengths make 1200 walks.
  for (int last : {45, 83, 150}) {
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      SCOPED_TRACE("N=" + std::to_string(last) + " seed=" + std::to_string(seed));
      auto game = MakeGame({last, 0, 0}, seed);
      const std::vector<Pos> track = WalkTrack(*game);
      // Stops the test here on a short walk, because the checks below index track[0] to track[4]
      // and call back() without a bounds test.
      ASSERT_GE(track.size(), 6u);

      for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(track[c - 1], (Pos{c, track[0].r}));
        EXPECT_EQ(game->Cell(c, track[0].r).piece, 2);
      }
      // WalkTrack stops after passing the last column or on leaving the route, so ending on column
      // `last` shows that the track runs unbroken across the map. The final cell has no successor,
      // which nextPiece marks with 0.
      const Pos end = track.back();
      EXPECT_EQ(end.c, last) << DumpTrack(*game);
      EXPECT_EQ(game->Cell(end.c, end.r).piece, 2);
      EXPECT_EQ(game->Cell(end.c, end.r).nextPiece, 0);

      // A set, so a cell met twice counts once and its size can be compared with the number of
      // route cells on the map.
      std::set<std::pair<int, int>> walked;
      for (std::size_t i = 0; i < track.size(); ++i) {
        const TCell& cell = game->Cell(track[i].c, track[i].r);
        walked.insert({track[i].c, track[i].r});
        EXPECT_GE(track[i].r, 3);
        EXPECT_LE(track[i].r, 8);
        if (i + 1 < track.size()) {
          EXPECT_EQ(cell.nextPiece, game->Cell(track[i + 1].c, track[i + 1].r).piece) << i;
        }
        if (IsCorner(cell.piece)) {
          // The two cells after a corner are straights of the new heading, unless the
          // track ends first.
          const int straight = (cell.piece == 3 || cell.piece == 4) ? 1 : 2;
          // For a piece 3 at index 7 this expects piece 1 at indexes 8 and 9, so two corners are
          // never closer than three steps.
          for (std::size_t k = i + 1; k <= i + 2 && k < track.size(); ++k)
            EXPECT_EQ(game->Cell(track[k].c, track[k].r).piece, straight)
                << "after corner " << i << "\n"
                << DumpTrack(*game);
        }
      }
      // No stray track cells: the walk covers all of them.
      int onRoute = 0;
      // Scans the whole array, border row and unused columns included, so a route cell outside the
      // playfield is counted too.
      for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) onRoute += game->Cell(c, r).onRoute ? 1 : 0;
      EXPECT_EQ(onRoute, static_cast<int>(walked.size()));
    }
  }
}

// Seeds 77 and 78 are compared by track alone, so they must yield different tracks, not just
// different mines or land.
TEST(Track, SameSeedSameGame) {
  auto a = MakeGame(kLevels[2], 77);
  auto b = MakeGame(kLevels[2], 77);
  auto c = MakeGame(kLevels[2], 78);
  EXPECT_EQ(a->cells, b->cells);
  EXPECT_NE(DumpTrack(*a), DumpTrack(*c));
}

TEST(Track, MapStartsOpenOnTheLeftWithMinesOnlyInTheField) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    for (const TLevel& level : kLevels) {
      auto game = MakeGame(level, seed);
      const int last = level.lastColumn;
      int mines = 0;
      for (int c = 0; c < kMapColumns; ++c) {
        for (int r = 0; r < kMapRows; ++r) {
          const TCell& cell = game->Cell(c, r);
          if (c <= last) {
            // Columns 0 to 12 start open, the border column included. Cell (1, 1) sits at x = 0, y
            // = 120, which puts column 0 at x = -24, off the map's left edge.
            EXPECT_EQ(cell.opened, c < 13) << c << "," << r;
            EXPECT_EQ(cell.x, 24.0f * c - 24);
            EXPECT_EQ(cell.y, 24.0f * r + 96);
            EXPECT_EQ(cell.rect, (TRect{cell.x, cell.y, 24, 24}));
            EXPECT_GE(cell.landVariant, 1);
            EXPECT_LE(cell.landVariant, 25);
          } else {
            // Cells past the last column must stay exactly as default-constructed, with no
            // position or land.
            EXPECT_EQ(cell, TCell{});
          }
          if (cell.kind == kMine) {
            ++mines;
            EXPECT_TRUE(cell.mined);
            EXPECT_GE(c, 13);
            EXPECT_LE(c, last - 1);
            EXPECT_GE(r, 1);
            EXPECT_LE(r, 10);
          }
        }
      }
      // The count is exact, so mines may not land on the same cell twice. A map ending at column
      // 83 offers columns 13 to 82, 700 cells.
      EXPECT_EQ(mines, level.mineCount);
      EXPECT_EQ(game->landTiles.countX, last);
      EXPECT_EQ(game->landTiles.countY, 10);
      // Land tiles count from 0 and leave out the border, so Tile(0, 0) belongs to Cell(1, 1).
      for (int i = 0; i < last; ++i)
        for (int j = 0; j < 10; ++j)
          ASSERT_EQ(game->landTiles.Tile(i, j), game->Cell(i + 1, j + 1).landVariant);
    }
  }
}

TEST(Track, TrainStartsOnColumnOneWithItsCoachesTrailing) {
  auto game = MakeGame(kLevels[0], 5);
  const TTrain& t = game->train;
  const std::vector<Pos> track = WalkTrack(*game);
  EXPECT_EQ(t.x, game->Cell(1, track[0].r).x);
  EXPECT_EQ(t.y, game->Cell(1, track[0].r).y);
  EXPECT_EQ(t.direction, kDirRight);
  EXPECT_EQ(t.targetAngle, 0);
  EXPECT_EQ(t.drawAngle, 0);
  EXPECT_EQ(t.moveAngle, 0);
  EXPECT_EQ(t.rect, (TRect{t.x + 1, t.y + 1, 22, 22}));
  EXPECT_FLOAT_EQ(t.trail[kTrailLast].x, t.x - 0.6f);
  // The trail is filled in advance as if the train had come in from the left. With the train at x
  // = 0, coach 1 reads its place at -42.2 and coach 2 at -83.8. The tolerance absorbs float
  // rounding.
  for (int j = 1; j <= kMaxDrawnCoaches; ++j) {
    const THistoryPoint& e = t.trail[CoachTrailIndex(j)];
    EXPECT_NEAR(e.x, t.x - 41.6f * j - 0.6f, 1e-3);
    EXPECT_EQ(e.y, t.y);
    EXPECT_EQ(e.angle, 0);
  }
  EXPECT_EQ(game->gameState, GameState::Play);
  EXPECT_EQ(game->lives, 2);
  EXPECT_EQ(game->defuseTarget, 1);
  EXPECT_EQ(game->camera.x, 0);
}

// Nothing of a long game survives into a shorter one.
TEST(Track, LevelOneAfterLevelThreeIsAFreshLevelOne) {
  auto fresh = MakeGame(kLevels[0], 900);

  auto reused = MakeGame(kLevels[2], 31);
  common::Rng rng(32);
  for (int i = 0; i < 3000; ++i) GameTick(*reused, test::Idle(), rng);
  // Column 60 lies beyond level one's last column, 45, so a start that reset only its own columns
  // would leave this flag behind.
  reused->Cell(60, 4).flagged = true;
  reused->score = 999;
  // The same seed as `fresh`, so any difference below can only come from state left over in the
  // reused game.
  common::Rng again(900);
  ASSERT_TRUE(StartGame(*reused, 1, again));

  EXPECT_EQ(reused->cells, fresh->cells);
  EXPECT_EQ(reused->train, fresh->train);
  EXPECT_EQ(reused->landTiles, fresh->landTiles);
  EXPECT_EQ(reused->score, 0);
  EXPECT_EQ(reused->lives, 2);
  EXPECT_EQ(reused->camera.x, 0);
  EXPECT_FALSE(reused->cameraMoving);
  EXPECT_FALSE(reused->bonusesPlaced);
  for (int c = 46; c < kMapColumns; ++c)
    for (int r = 0; r < kMapRows; ++r) ASSERT_EQ(reused->Cell(c, r), TCell{});
}

// Levels are numbered from 1 here, while kLevels is indexed from 0. A refused number leaves the
// game in its initial Logo state.
TEST(Track, StartGameTakesOnlyTheThreeLevels) {
  auto game = std::make_unique<TGame>();
  common::Rng rng(1);
  EXPECT_FALSE(StartGame(*game, 0, rng));
  EXPECT_FALSE(StartGame(*game, 4, rng));
  EXPECT_EQ(game->gameState, GameState::Logo);
  EXPECT_TRUE(StartGame(*game, 3, rng));
  EXPECT_EQ(game->lastColumn, 83);
  EXPECT_EQ(game->mineCount, 120);
  EXPECT_EQ(game->bonusCount, 5);
}

// More mines or bonuses than there are free cells: all of them fill, and it ends.
TEST(Track, PlacementStopsAtTheFreeCells) {
  // Asking for 1000 mines would loop forever if placement kept drawing until the count was
  // reached.
  auto game = MakeGame({20, 1000, 0}, 3);  // columns 13..19 hold 70 cells
  int mines = 0;
  for (int c = 13; c <= 19; ++c)
    for (int r = 1; r <= 10; ++r) mines += game->Cell(c, r).mined ? 1 : 0;
  EXPECT_EQ(mines, 70);

  auto game2 = MakeGame({20, 0, 0}, 3);
  // An opened cell takes no bonus, which leaves 69 of the 70.
  game2->Cell(15, 5).opened = true;
  common::Rng rng(4);
  PlaceBonuses(*game2, 500, rng);
  int bonuses = 0;
  for (int c = 0; c < kMapColumns; ++c)
    for (int r = 0; r < kMapRows; ++r) bonuses += game2->Cell(c, r).bonus ? 1 : 0;
  EXPECT_EQ(bonuses, 69);
  EXPECT_FALSE(game2->Cell(15, 5).bonus);

  // A map too short for a minefield takes none.
  auto tiny = MakeGame({13, 50, 50}, 3);
  PlaceBonuses(*tiny, 5, rng);
  for (int c = 0; c < kMapColumns; ++c)
    for (int r = 0; r < kMapRows; ++r) {
      // With last column 13 the minefield would run from column 13 to 12, an empty range.
      EXPECT_FALSE(tiny->Cell(c, r).mined);
      EXPECT_FALSE(tiny->Cell(c, r).bonus);
    }
}

std::uint64_t FixedSeed() {
  return 4242;
}

// mineSeed is set before StartGame, which places the mines. The first two games share generator
// seed 10, so their land matches and the mines make the difference.
TEST(Track, MinesTakeAFreshSeedWhenOneIsGiven) {
  auto plain = MakeGame(kLevels[0], 10);
  auto other = std::make_unique<TGame>();
  other->mineSeed = &FixedSeed;
  common::Rng rng(10);
  StartGame(*other, 1, rng);
  // Same land (drawn before the mines), other mines, and the same mines as any game
  // whose mines come from the same fresh seed.
  EXPECT_EQ(plain->landTiles, other->landTiles);
  EXPECT_NE(plain->cells, other->cells);
  auto third = std::make_unique<TGame>();
  third->mineSeed = &FixedSeed;
  // A different generator seed changes the draws for track and land, so equal mines show that they
  // depend on the fresh seed alone. Only `mined` is compared for that reason.
  common::Rng rng3(11);
  StartGame(*third, 1, rng3);
  for (int c = 13; c < 45; ++c)
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(other->Cell(c, r).mined, third->Cell(c, r).mined);
}

}  // namespace
}  // namespace loco_z47
