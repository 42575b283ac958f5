// SPDX-License-Identifier: GPL-3.0-or-later
// What recording a journal costs per loop iteration: the iteration's line written and
// flushed, with no event, with a mouse move, and with a busy iteration (moves, a click,
// a key, text). A frame of a game takes milliseconds; these are to be set against it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/core.h"
#include "core/testing.h"

namespace {

namespace ct = core::testing;

void Record(benchmark::State& state, int busy) {
  const auto file = std::filesystem::temp_directory_path() / "mf_journal_bench.journal";
  std::string error;
  if (!core::journal::StartRecording(file, {.name = "bench", .build = "1", .state_files = {}}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const SDL_Event move = ct::MouseMotionEvent(310, 200);
  const SDL_Event down = ct::MouseButtonEvent(true, core::MouseButton::kLeft, 310, 200);
  const SDL_Event up = ct::MouseButtonEvent(false, core::MouseButton::kLeft, 310, 200);
  const SDL_Event key = ct::KeyEvent(true, SDL_SCANCODE_RETURN);
  const SDL_Event text = ct::TextEvent("ж");
  std::uint64_t t = 0;
  for (auto _ : state) {
    if (busy >= 1) core::journal::detail::Polled(move);
    if (busy >= 2) {
      core::journal::detail::Polled(move);
      core::journal::detail::Polled(down);
      core::journal::detail::Polled(up);
      core::journal::detail::Polled(key);
      core::journal::detail::Polled(text);
    }
    core::journal::detail::IterationTime(t += 16);
  }
  core::journal::Stop();
  std::filesystem::remove(file);
}

void BM_RecordIdleIteration(benchmark::State& state) { Record(state, 0); }
void BM_RecordIterationWithAMove(benchmark::State& state) { Record(state, 1); }
void BM_RecordBusyIteration(benchmark::State& state) { Record(state, 2); }

}  // namespace

BENCHMARK(BM_RecordIdleIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordIterationWithAMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordBusyIteration)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
