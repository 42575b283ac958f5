// SPDX-License-Identifier: GPL-3.0-or-later
// One update step and one frame of the whole program, headless through the engine: an
// Expert field in play with every particle slot busy.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/testing.h"
#include "driver.h"
#include "sparkfuse/game.h"

using namespace sparkfuse;

namespace {

// The game runs on the harness's thread, so the time that counts is wall time.
class ExpertInPlay {
 public:
  explicit ExpertInPlay(benchmark::State& bench) {
    // A 30 ms iteration is exactly one engine step and one frame.
    game_ = std::make_unique<core::testing::GameSession>(
        [] { return RunSparkfuse(9); }, core::testing::SessionOptions{.frame_ms = 30});
    if (!run_.ok() || !game_->Start()) {
      bench.SkipWithError("the game did not start");
      return;
    }
    sparkfuse::testing::Driver player{*game_};
    player.Play(2);
    player.ClickCell(15, 8);
    game_->MoveMouse(player.CellX(3), player.CellY(3));
    game_->Frames(1);
    ok_ = !State().play.field.gameOver;
    if (!ok_) bench.SkipWithError("the first opening ended the game");
  }
  ~ExpertInPlay() {
    if (game_) game_->Quit();
  }
  bool ok() const { return ok_; }
  core::testing::GameSession& game() { return *game_; }
  // The game is parked between two iterations; bursts that ended are replaced.
  static int FillBursts() {
    while (State().run.particles.AddEffect(kEffectBoom, 0xFFFFFF, 400, 300, State().run.rng)) {
    }
    return State().run.particles.BusySlots();
  }

 private:
  core::testing::RunDir run_{SPARKFUSE_RUN_DIR};
  std::unique_ptr<core::testing::GameSession> game_;
  bool ok_ = false;
};

void BM_ExpertUpdateAndFrameWith32Bursts(benchmark::State& bench) {
  ExpertInPlay play(bench);
  if (!play.ok()) return;
  int bursts = 0;
  for (auto _ : bench) {
    bursts += ExpertInPlay::FillBursts();
    play.game().Frames(1);
  }
  bench.counters["bursts"] = benchmark::Counter(bursts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExpertUpdateAndFrameWith32Bursts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame alone: no game time passes, so no update step runs.
void BM_ExpertFrameWith32Bursts(benchmark::State& bench) {
  ExpertInPlay play(bench);
  if (!play.ok()) return;
  ExpertInPlay::FillBursts();
  play.game().InGame([&] {
    for (auto _ : bench) {
      core::Clear();
      DrawProc();
      core::Present();
    }
  });
}
BENCHMARK(BM_ExpertFrameWith32Bursts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame when nothing changed since the last one shown: the draws are recorded
// and compared, and nothing is rendered or presented.
void BM_ExpertUnchangedFrameWith32Bursts(benchmark::State& bench) {
  ExpertInPlay play(bench);
  if (!play.ok()) return;
  ExpertInPlay::FillBursts();
  play.game().InGame([&] {
    core::Clear();
    DrawProc();
    core::Present();
    for (auto _ : bench) {
      core::Clear();
      DrawProc();
      if (core::EndFrame()) bench.SkipWithError("an unchanged frame was presented");
    }
  });
}
BENCHMARK(BM_ExpertUnchangedFrameWith32Bursts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
