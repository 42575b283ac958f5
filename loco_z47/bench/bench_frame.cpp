// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a level-3 game as the player sees it: the whole program runs headless
// from a copy of its runtime folder, and the frame (the game's drawing plus the
// renderer's work to show it) is measured on the game's own thread.
#include <benchmark/benchmark.h>

#include "core/core.h"
#include "core/testing.h"
#include "loco_z47/frame.h"

namespace {

void Level3(benchmark::State& state, bool unchanged) {
  core::testing::RunDir run(LOCO_RUN_DIR);
  core::testing::GameSession game([] { return loco_z47::RunLoco(2024); });
  if (!game.Start()) {
    state.SkipWithError("the program did not start");
    return;
  }
  game.PressScan(0x39);
  game.Click(60, 426);  // New game
  game.Advance(600);
  game.Click(61, 359);  // level 3
  // Mid play: the opening spread, a few cells flagged, the train under way.
  game.Advance(3000);
  game.InGame([] {
    loco_z47::TGame& g = *loco_z47::State().play.game;
    int flags = 0;
    for (int c = 14; c <= 26 && flags < 8; c += 3)
      for (int r = 2; r <= 9 && flags < 8; r += 4)
        if (!g.Cell(c, r).opened) {
          g.Cell(c, r).flagged = true;
          g.Cell(c, r).flagOrder = ++g.flagCounter;
          ++flags;
        }
  });
  game.Advance(500);
  if (loco_z47::State().play.game->gameState != loco_z47::GameState::Play) {
    state.SkipWithError("the game is not being played");
    return;
  }
  game.InGame([&] {
    core::Clear();
    loco_z47::OnDraw();
    core::Present();
    for (auto _ : state) {
      core::Clear();
      loco_z47::OnDraw();
      if (unchanged) {
        if (core::EndFrame()) state.SkipWithError("an unchanged frame was presented");
      } else {
        core::Present();
      }
    }
  });
  game.Quit();
}
void BM_DrawGameLevel3(benchmark::State& state) {
  Level3(state, false);
}
BENCHMARK(BM_DrawGameLevel3)->Unit(benchmark::kMicrosecond);
// The same frame when nothing changed since the last one shown: the draws are recorded
// and compared, and nothing is rendered or presented.
void BM_UnchangedGameLevel3(benchmark::State& state) {
  Level3(state, true);
}
BENCHMARK(BM_UnchangedGameLevel3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
