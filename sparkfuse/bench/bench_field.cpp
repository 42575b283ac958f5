// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
