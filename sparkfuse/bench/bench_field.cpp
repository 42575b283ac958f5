// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "sparkfuse/assist.h"
#include "sparkfuse/field.h"

using namespace sparkfuse;

namespace {

// One engine step of an Expert field in play, the mouse over it, with every particle
// slot busy. Finished bursts are replaced each step so all 32 stay in flight.
void BM_ExpertStepWith32Bursts(benchmark::State& state) {
  common::Rng rng(9);
  TPartEngine parts;
  FieldEnv env{rng, parts};
  env.text.width = [](std::string_view s) { return static_cast<std::uint16_t>(8 * s.size()); };
  env.text.height = 16;
  TMinesField field;
  FieldOutput out;
  CreateField(field, env);
  NewField(field, 2, env, out);
  FieldInput idle;
  for (int i = 0; i < 70; ++i) UpdateField(field, idle, env, out);
  UncoverCell(field, 15, 8, env, out);  // mines placed, the game runs
  field.at(15, 8).opened = true;

  FieldInput in;
  in.mouseX = field.originX + 24 * 10 + 5;
  in.mouseY = field.originY + 24 * 3 + 5;
  in.leftHeld = true;
  for (auto _ : state) {
    while (parts.AddEffect(kEffectBoom, 0xFFFFFF, 400, 300, rng)) {
    }
    out.Clear();
    UpdateField(field, in, env, out);
    benchmark::DoNotOptimize(field.elapsed);
    if (field.elapsed > 900) field.elapsed = 0;
  }
}
BENCHMARK(BM_ExpertStepWith32Bursts);

void BM_ParticlesOnly32Bursts(benchmark::State& state) {
  common::Rng rng(9);
  TPartEngine parts;
  for (auto _ : state) {
    while (parts.AddEffect(kEffectBoom, 0xFFFFFF, 400, 300, rng)) {
    }
    parts.UpdateAll();
  }
}
BENCHMARK(BM_ParticlesOnly32Bursts);

// The first opening of a field without guessing (the mines placed and checked by the
// solver), per mode; a new seed each time, as every game has its own.
void BM_FirstOpeningWithoutGuess(benchmark::State& state) {
  common::Rng rng(9);
  TPartEngine parts;
  FieldEnv env{rng, parts};
  TMinesField field;
  FieldOutput out;
  int fallbacks = 0;
  for (auto _ : state) {
    CreateField(field, env);
    out.Clear();
    NewField(field, static_cast<int>(state.range(0)), env, out);
    field.noGuess = true;
    field.at(field.columns / 2, field.rows / 2).opened = true;
    UncoverCell(field, field.columns / 2, field.rows / 2, env, out);
    fallbacks += field.noGuessFallback;
  }
  state.counters["fallbacks"] = benchmark::Counter(fallbacks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstOpeningWithoutGuess)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
