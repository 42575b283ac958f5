// SPDX-License-Identifier: GPL-3.0-or-later
// One update and one frame of the play screen, on the largest shipped map and on a
// 255 x 255 map, run inside the headless game (software renderer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/files.h"
#include "core/draw.h"
#include "core/testing.h"
#include "krt/game.h"
#include "map/map.h"

namespace {

struct Game {
  std::unique_ptr<core::testing::RunDir> dir;
  std::unique_ptr<core::testing::GameSession> session;
};

// Level 1: the largest shipped map; level 2: 255 x 255 open cells with items.
Game& Running() {
  static Game game = [] {
    Game g;
    g.dir = std::make_unique<core::testing::RunDir>(MF_RUN_DIR "/krt");
    map::TMapFile big;
    big.MaxX = big.MaxY = 254;
    big.Holes.assign(255 * 255, 0);
    const int counts[8] = {0, 250, 100, 40, 40, 10, 10, 10};
    for (int k = 1; k <= 7; ++k) big.Options.Items[k].Count = static_cast<std::uint8_t>(counts[k]);
    common::WriteFileAtomic("Data/Maps/Big.map", map::EncodeMapFile(big));
    common::WriteFileAtomic("Data/Maps/Maps.TXT",
                            "Data\\Maps\\Cavern.map\r\nCavern\r\nData\\Maps\\Big.map\r\nBig\r\n");
    g.session = std::make_unique<core::testing::GameSession>([] { return krt::RunKrt(1); });
    g.session->Start();
    g.session->PressVk(27);
    return g;
  }();
  return game;
}

// Starts `level` with every cell opened that holds no item (digits everywhere), at the
// given zoom, the view on the map's centre.
void Prepare(int level, float cellSize) {
  Running().session->InGame([&] {
    krt::State().LevelIndex = level;
    krt::NewGame(krt::State().Game);
    krt::State().Screen = krt::kPlay;
    krt::TMap& map = krt::State().Map;
    for (auto& column : map.Cells)
      for (auto& c : column)
        if (c.Empty && c.Hole == 0) c.Opened = true;
    krt::SetCellSize(cellSize);
  });
}

void BM_Update(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)), 60);
  Running().session->InGame([&] {
    for (auto _ : state) krt::UpdateGame(krt::State().Game);
  });
  state.SetLabel(std::to_string(krt::State().Map.Width()) + " x " +
                 std::to_string(krt::State().Map.Height()));
}
BENCHMARK(BM_Update)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  Running().session->InGame([&] {
    for (auto _ : state) {
      core::Clear();
      krt::DrawGame(krt::State().Game);
      core::Present();
    }
  });
  const krt::TCellRange r = krt::VisibleCells(krt::State().Map);
  state.SetLabel(std::to_string(krt::State().Map.Width()) + " x " +
                 std::to_string(krt::State().Map.Height()) + ", " +
                 std::to_string((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1)) + " cells in view");
}
BENCHMARK(BM_Frame)->Args({1, 60})->Args({2, 60})->Args({2, 16})->Unit(benchmark::kMicrosecond);

// The same frame when nothing changed since the last one shown: the draws are recorded
// and compared, and nothing is rendered or presented.
void BM_UnchangedFrame(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  Running().session->InGame([&] {
    core::Clear();
    krt::DrawGame(krt::State().Game);
    core::Present();
    for (auto _ : state) {
      core::Clear();
      krt::DrawGame(krt::State().Game);
      if (core::EndFrame()) state.SkipWithError("an unchanged frame was presented");
    }
  });
}
BENCHMARK(BM_UnchangedFrame)->Args({2, 16})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Running().session->Quit();
  benchmark::Shutdown();
  return 0;
}
