// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite throughput through the ZETRA calls: 2,000 alpha-blended 64 x 64 sprites per
// frame at 1024 x 768 (one benchmark iteration = one frame), the library loaded as the
// games load it. Headless (software renderer) by default; with ZETRA_BENCH_WINDOW=1 in
// a real window with the accelerated renderer, e.g. under Xvfb:
//   xvfb-run -s "-screen 0 1280x1024x24"
//     env DBUS_SESSION_BUS_ADDRESS=disabled: ZETRA_BENCH_WINDOW=1 ./zetra_bench
#include <SDL2/SDL_render.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "zetra/zetra.h"

namespace {

using namespace zetra;

bool InWindow() {
  const char* w = std::getenv("ZETRA_BENCH_WINDOW");
  return w && std::string(w) == "1";
}

// A soft blue ball: its own alpha falls off from the centre.
std::string BallPicture() {
  std::vector<std::uint32_t> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32;
      auto a = static_cast<std::uint32_t>(255 * std::max(0.0f, 1 - d));
      px[static_cast<std::size_t>(y) * 64 + x] = a << 24 | 0x40A0FF;
    }
  auto path = std::filesystem::temp_directory_path() / "zetra_bench_ball.png";
  core::SavePixelsPng(path, 64, 64, px);
  return path.string();
}

void Frames(benchmark::State& state, int alpha, float angle) {
  if (!LoadZetraFile(ZETRA_SO)) return state.SkipWithError("libzetra.so did not load");
  core::SetHeadless(!InWindow());
  ZE_SetScreenOptions(1024, 768, 32, 0, 0, 0);
  if (!core::Open()) return state.SkipWithError("no renderer");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(core::Renderer(), &info);
  state.SetLabel(info.name ? info.name : "?");
  ZE_Texture* ball = Tex_LoadFromFile(BallPicture().c_str(), -1, ZE_TEX_LINEAR);
  std::uint32_t seed = 1;
  std::vector<float> xy(4000);
  for (auto& v : xy) {
    seed = seed * 1664525 + 1013904223;
    v = static_cast<float>(seed >> 8) / (1 << 24);
  }
  for (auto _ : state) {
    core::Clear();
    for (int i = 0; i < 2000; ++i)
      SSprite_Draw(ball, xy[2 * i] * 960, xy[2 * i + 1] * 704, 64, 64, alpha, angle, ZE_FX_BLEND);
    core::Present();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Tex_Free(&ball);
  core::Close();
}

void BM_SSprite2000(benchmark::State& state) {
  Frames(state, 255, 0);
}
void BM_SSprite2000Faded(benchmark::State& state) {
  Frames(state, 200, 0);
}
void BM_SSprite2000Turned(benchmark::State& state) {
  Frames(state, 255, 30);
}
BENCHMARK(BM_SSprite2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SSprite2000Faded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SSprite2000Turned)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
