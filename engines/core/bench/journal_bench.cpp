// SPDX-License-Identifier: GPL-3.0-or-later
// What recording a journal costs per loop iteration: the iteration's line written and
// flushed, with no event, with a mouse move, and with a busy iteration (moves, a click,
// a key, text). A frame of a game takes milliseconds; these are to be set against it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/testing.h"
#include "source.h"

namespace {

namespace ct = core::testing;

// The same events every iteration, 16 ms apart.
class Canned final : public core::detail::Source {
 public:
  std::vector<SDL_Event> events;
  std::uint64_t now = 0;

  std::uint64_t Now() override { return now; }
  void Opened(int, int) override {}
  std::uint64_t Start() override { return now; }
  std::optional<std::uint64_t> Next(const Handler& handle) override {
    for (const SDL_Event& e : events) handle(e);
    return now += 16;
  }
  void Drawn() override {}
  void Wait(bool) override {}
};

void Record(benchmark::State& state, int busy) {
  const auto file = std::filesystem::temp_directory_path() / "mf_journal_bench.journal";
  std::string error;
  if (!core::journal::StartRecording(file, {.name = "bench", .build = "1", .state_files = {}},
                                     &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const SDL_Event move = ct::MouseMotionEvent(310, 200);
  Canned live;
  if (busy >= 1) live.events = {move};
  if (busy >= 2)
    live.events = {move,
                   move,
                   ct::MouseButtonEvent(true, core::MouseButton::kLeft, 310, 200),
                   ct::MouseButtonEvent(false, core::MouseButton::kLeft, 310, 200),
                   ct::KeyEvent(true, SDL_SCANCODE_RETURN),
                   ct::TextEvent("ж")};
  core::detail::Source& recorder = core::journal::detail::Wrap(live);
  const core::detail::Source::Handler ignore = [](const SDL_Event&) {};
  for (auto _ : state) recorder.Next(ignore);
  core::journal::Stop();
  std::filesystem::remove(file);
}

void BM_RecordIdleIteration(benchmark::State& state) {
  Record(state, 0);
}
void BM_RecordIterationWithAMove(benchmark::State& state) {
  Record(state, 1);
}
void BM_RecordBusyIteration(benchmark::State& state) {
  Record(state, 2);
}

}  // namespace

BENCHMARK(BM_RecordIdleIteration)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordIterationWithAMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordBusyIteration)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
