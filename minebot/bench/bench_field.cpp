// SPDX-License-Identifier: GPL-3.0-or-later
// One update tick of the largest field, in the states that cost the most: a step with the
// mouse over the field, and the tick in which a dig ends and opens the whole field.
#include <benchmark/benchmark.h>

#include <string>

#include "minebot/campaign.h"
#include "minebot/field.h"
#include "minebot/level_files.h"

namespace {

std::string LargestLevel(bool mines) {
  std::string t = "255 255\n";
  for (int y = 254; y >= 0; --y) {
    for (int x = 0; x < 255; ++x) {
      int kind = (x == 0 && y == 0) ? 9 : (mines && x % 7 == 3 && y % 5 == 2) ? 1 : 0;
      t += std::to_string(kind) + ' ';
    }
    t += '\n';
  }
  return t + "0 0\n999\n0\n";
}

minebot::TField Load(bool mines) {
  minebot::TField f;
  minebot::LoadLevelFromText(f, LargestLevel(mines));
  f.originX = minebot::kScreenW / 2;
  f.originY = minebot::kScreenH / 2;
  return f;
}

void BM_UpdateIdle(benchmark::State& state) {
  minebot::TField f = Load(true);
  minebot::FieldInput in;
  in.mouseX = 600;
  in.mouseY = 300;
  for (auto _ : state) {
    f.timeLeft = 999;
    benchmark::DoNotOptimize(minebot::UpdateField(f, in));
  }
}
BENCHMARK(BM_UpdateIdle);

void BM_UpdateDigEndsInWholeFieldFlood(benchmark::State& state) {
  const minebot::TField fresh = Load(false);
  minebot::FieldInput in;
  in.mouseX = minebot::kScreenW / 2 + 64 + 32;
  in.mouseY = minebot::kScreenH / 2 - 64 - 32;
  in.digPressed = true;
  minebot::FieldInput idle;
  for (auto _ : state) {
    state.PauseTiming();
    minebot::TField f = fresh;
    minebot::UpdateField(f, in);
    for (int i = 0; i < 9; ++i) minebot::UpdateField(f, idle);
    state.ResumeTiming();
    benchmark::DoNotOptimize(minebot::UpdateField(f, idle));  // the tenth tick floods
  }
}
BENCHMARK(BM_UpdateDigEndsInWholeFieldFlood)->Unit(benchmark::kMillisecond);

void BM_LoadLargestLevel(benchmark::State& state) {
  const std::string text = LargestLevel(true);
  for (auto _ : state) {
    minebot::TField f;
    benchmark::DoNotOptimize(minebot::LoadLevelFromText(f, text));
  }
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
