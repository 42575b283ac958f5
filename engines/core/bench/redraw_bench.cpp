// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame of a menu over a scaled sky costs the headless software renderer, at
// 1024 x 768: a 1024 x 768 backdrop drawn at 1200 x 720 past the window's edges, 17
// clouds of 256 x 128 drawn at 128 x 64, five buttons and a board of 140 cells of 128 px
// drawn at 60 px. One benchmark iteration is one frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/core.h"

namespace {

struct Scene {
  core::TextureId backdrop = 0, cloud = 0, button = 0, cell = 0;

  bool Open(benchmark::State& state) {
    core::SetHeadless(true);
    core::SetScreenOptions({1024, 768});
    if (!core::Open()) {
      state.SkipWithError("no renderer");
      return false;
    }
    backdrop =
        Picture(1024, 768, [](int x, int y) { return 0xFF000000u | (x & 0xFF) << 8 | (y & 0xFF); });
    cloud = Picture(256, 128, [](int x, int y) {
      int dx = x - 128, dy = (y - 64) * 2;
      int a = 255 - (dx * dx + dy * dy) / 64;
      return static_cast<std::uint32_t>(a < 0 ? 0 : a) << 24 | 0xF0F0FF;
    });
    button = Picture(256, 64, [](int x, int y) { return 0xE0000000u | (x + y) << 8 | 0x80; });
    cell = Picture(128, 128, [](int x, int y) {
      return 0xFF000000u | ((x / 16 + y / 16) % 2 ? 0x808080 : 0xA0A0A0);
    });
    return true;
  }

  template <typename F>
  static core::TextureId Picture(int w, int h, F f) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
    return core::CreateTextureFromPixels(w, h, px.data());
  }

  // `moved`: how far the first cloud has drifted.
  void Draw(float moved, bool board) const {
    core::Clear();
    core::DrawSprite(backdrop, -88, 24, 1200, 720);
    for (int i = 0; i < 17; ++i)
      core::DrawSprite(cloud, static_cast<float>((i * 211) % 900) + (i == 0 ? moved : 0),
                       static_cast<float>((i * 97) % 300), 128, 64);
    for (int i = 0; i < 5; ++i) core::DrawSprite(button, 384, 300 + 70.0f * i, 256, 56);
    if (board)
      for (int i = 0; i < 140; ++i)
        core::DrawSprite(cell, 92 + 60.0f * (i % 14), 84 + 60.0f * (i / 14), 60, 60);
  }
};

void Frames(benchmark::State& state, bool board, bool one_cloud_moves) {
  Scene scene;
  if (!scene.Open(state)) return;
  float moved = 0;
  for (auto _ : state) {
    if (one_cloud_moves) {
      moved = moved > 400 ? 0 : moved + 1;  // a whole pixel: every frame differs
      scene.Draw(moved, board);
      core::EndFrame();  // what the loop does at the end of a frame
    } else {
      scene.Draw(0, board);
      core::Present();  // drawn and presented whole, though nothing changed
    }
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  core::Close();
}

// The same scaled pictures at the same sizes every frame, drawn whole.
void BM_SteadyScaledFrame(benchmark::State& state) {
  Frames(state, false, false);
}
// One cloud drifts: the rest of the frame is what the window shows already.
void BM_OneCloudMoved(benchmark::State& state) {
  Frames(state, false, true);
}
// The board too, drawn whole.
void BM_FullFrameWithBoard(benchmark::State& state) {
  Frames(state, true, false);
}
void BM_OneCloudMovedOverBoard(benchmark::State& state) {
  Frames(state, true, true);
}
BENCHMARK(BM_SteadyScaledFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneCloudMoved)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullFrameWithBoard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneCloudMovedOverBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
