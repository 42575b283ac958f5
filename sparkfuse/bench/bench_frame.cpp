// One update step and one frame of the whole program, headless through the engine: an
// Expert field in play with every particle slot busy.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/testing.h"
#include "sparkfuse/game.h"

using namespace sparkfuse;

namespace {

void BM_ExpertUpdateAndFrameWith32Bursts(benchmark::State& bench) {
  core::testing::RunDir run(SPARKFUSE_ASSETS);
  // A 30 ms iteration is exactly one engine step and one frame.
  core::testing::GameSession game([] { return RunSparkfuse(9); }, {.frame_ms = 30});
  if (!run.ok() || !game.Start()) {
    bench.SkipWithError("the game did not start");
    return;
  }
  const TMenu& menu = State().menu;
  game.Click(menu.newGameButton.x + 5.0f, menu.newGameButton.y + 5.0f);
  game.Click(menu.expertButton.x + 5.0f, menu.expertButton.y + 5.0f);
  game.Advance(2200);
  TMinesField& field = State().field;
  game.Click(field.originX + 24 * 15 + 12.0f, field.originY + 24 * 8 + 12.0f);
  game.MoveMouse(field.originX + 24 * 3 + 12.0f, field.originY + 24 * 3 + 12.0f);
  game.Frames(1);

  int bursts = 0;
  for (auto _ : bench) {
    // The game is parked between two iterations; bursts that ended are replaced.
    while (State().particles.AddEffect(kEffectBoom, 0xFFFFFF, 400, 300, State().rng)) {
    }
    bursts += State().particles.BusySlots();
    game.Frames(1);
  }
  bench.counters["bursts"] = benchmark::Counter(bursts, benchmark::Counter::kAvgIterations);
  bench.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  game.Quit();
}
BENCHMARK(BM_ExpertUpdateAndFrameWith32Bursts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
