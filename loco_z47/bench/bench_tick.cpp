// SPDX-License-Identifier: GPL-3.0-or-later
// One update of a level-3 game in mid play: a dozen flags waiting to be cleared (each
// of them scans the map for the next one), the view partly scrolled.
#include <benchmark/benchmark.h>

#include <memory>

#include "loco_z47/game.h"

namespace {

std::unique_ptr<loco_z47::TGame> MidGame() {
  auto game = std::make_unique<loco_z47::TGame>();
  common::Rng rng(2024);
  loco_z47::StartGame(*game, 3, rng);
  loco_z47::TTickInput idle;
  idle.pointerX = 320;
  idle.pointerY = 240;
  for (int i = 0; i < 600; ++i) loco_z47::GameTick(*game, idle, rng);
  int flags = 0;
  for (int c = 20; c <= 80 && flags < 12; c += 5)
    for (int r = 1; r <= 10 && flags < 12; r += 3) {
      loco_z47::TCell& cell = game->Cell(c, r);
      if (cell.opened) continue;
      cell.flagged = true;
      cell.flagOrder = ++game->flagCounter + 100;
      ++flags;
    }
  return game;
}

void BM_GameTickLevel3(benchmark::State& state) {
  const auto start = MidGame();
  auto game = std::make_unique<loco_z47::TGame>(*start);
  common::Rng rng(7);
  loco_z47::TTickInput input;
  input.pointerX = 320;
  input.pointerY = 240;
  int ticks = 0;
  for (auto _ : state) {
    loco_z47::GameTick(*game, input, rng);
    if (++ticks == 5000 || game->gameState != loco_z47::GameState::Play) {
      state.PauseTiming();
      *game = *start;
      ticks = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GameTickLevel3);

void BM_StartGameLevel3(benchmark::State& state) {
  auto game = std::make_unique<loco_z47::TGame>();
  common::Rng rng(1);
  for (auto _ : state) {
    loco_z47::StartGame(*game, 3, rng);
    benchmark::DoNotOptimize(game->train.x);
  }
}
BENCHMARK(BM_StartGameLevel3);

}  // namespace

BENCHMARK_MAIN();
