// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "common/random.h"
#include "solver/solver.h"

using namespace solver;

namespace {

constexpr int kW = 30, kH = 16, kMines = 99;

// The game's Expert rule: the first cell's whole row and column stay free.
std::vector<uint8_t> RowAndColumn(int first) {
  std::vector<uint8_t> forbidden(kW * kH, 0);
  for (int i = 0; i < kW * kH; ++i) forbidden[i] = i % kW == first % kW || i / kW == first / kW;
  return forbidden;
}

// Each run makes 1,000 Expert boards, one per seed (the first cell drawn from the seed as
// well), and reports the median and the worst time of one board.
void BM_PlaceExpertNoGuess(benchmark::State& state) {
  constexpr int kSeeds = 1000;
  std::vector<double> ms(kSeeds);
  int fallbacks = 0;
  long attempts = 0;
  for (auto _ : state) {
    fallbacks = 0;
    attempts = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
      common::Rng rng(seed);
      const int first = rng.Below(kW * kH);
      const auto forbidden = RowAndColumn(first);
      const auto start = std::chrono::steady_clock::now();
      const NoGuessResult r = PlaceMinesNoGuess(kW, kH, kMines, first, forbidden,
                                                [&rng](int n) { return rng.Below(n); });
      ms[seed] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
      fallbacks += r.fallback;
      attempts += r.attempts;
      benchmark::DoNotOptimize(r.mines.data());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[kSeeds / 2];
  state.counters["p99_ms"] = ms[kSeeds * 99 / 100];
  state.counters["worst_ms"] = ms.back();
  state.counters["fallbacks"] = fallbacks;
  state.counters["attempts_per_board"] = static_cast<double>(attempts) / kSeeds;
}
BENCHMARK(BM_PlaceExpertNoGuess)->Unit(benchmark::kMillisecond)->Iterations(1);

// An Expert game in its middle: a random layout opened at a zero, then a few rounds of
// opening whatever the analysis proves safe.
Board MidGameExpert() {
  common::Rng rng(7);
  std::vector<uint8_t> mines(kW * kH, 0);
  const int first = 8 * kW + 15;
  std::vector<int> cells;
  for (int i = 0; i < kW * kH; ++i)
    if (std::abs(i % kW - first % kW) > 1 || std::abs(i / kW - first / kW) > 1) cells.push_back(i);
  for (int i = 0; i < kMines; ++i) {
    std::swap(cells[i], cells[i + rng.Below(static_cast<int>(cells.size()) - i)]);
    mines[cells[i]] = 1;
  }
  auto number = [&](int c) {
    int k = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = c % kW + dx, y = c / kW + dy;
        if ((dx || dy) && x >= 0 && x < kW && y >= 0 && y < kH) k += mines[y * kW + x];
      }
    return static_cast<int8_t>(k);
  };
  Board board{kW, kH, std::vector<int8_t>(kW * kH, kClosed), kMines};
  std::vector<int> stack;
  auto open = [&](int c) {
    stack.assign(1, c);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (board.cells[i] != kClosed) continue;
      board.cells[i] = number(i);
      if (board.cells[i] != 0) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = i % kW + dx, y = i / kW + dy;
          if (x >= 0 && x < kW && y >= 0 && y < kH) stack.push_back(y * kW + x);
        }
    }
  };
  open(first);
  for (int round = 0; round < 3; ++round) {
    const Analysis a = Analyse(board);
    for (int s : a.safe) open(s);
  }
  return board;
}

void BM_AnalyseExpertMidGame(benchmark::State& state) {
  const Board board = MidGameExpert();
  int closed = 0;
  for (int8_t v : board.cells) closed += v == kClosed;
  for (auto _ : state) {
    const Analysis a = Analyse(board);
    benchmark::DoNotOptimize(a.probability.data());
  }
  state.counters["closed"] = closed;
  const Analysis a = Analyse(board);
  state.counters["exact"] = a.exact;
}
BENCHMARK(BM_AnalyseExpertMidGame)->Unit(benchmark::kMicrosecond);

// A frontier too large to enumerate: every other cell of every third row of a random
// Expert layout open, so that all the closed cells around them form one loosely bound
// group. The time is what the node bound lets Analyse spend before its fallback.
void BM_AnalyseAtTheNodeBound(benchmark::State& state) {
  common::Rng rng(3);
  Board board{kW, kH, std::vector<int8_t>(kW * kH, kClosed), kMines};
  std::vector<uint8_t> mines(kW * kH, 0);
  for (int placed = 0; placed < kMines;) {
    const int i = rng.Below(kW * kH);
    if ((i / kW % 3 == 1 && i % 2 == 0) || mines[i]) continue;
    mines[i] = 1;
    ++placed;
  }
  for (int i = 0; i < kW * kH; ++i) {
    if (i / kW % 3 != 1 || i % 2) continue;
    int around = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = i % kW + dx, y = i / kW + dy;
        if ((dx || dy) && x >= 0 && x < kW && y >= 0 && y < kH) around += mines[y * kW + x];
      }
    board.cells[i] = static_cast<int8_t>(around);
  }
  for (auto _ : state) {
    const Analysis a = Analyse(board);
    benchmark::DoNotOptimize(a.probability.data());
  }
  const Analysis a = Analyse(board);
  state.counters["exact"] = a.exact;
  state.counters["proved"] = static_cast<double>(a.safe.size() + a.mines.size());
}
BENCHMARK(BM_AnalyseAtTheNodeBound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
