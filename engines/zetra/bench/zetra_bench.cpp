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

#include "core/bench_sprites.h"
#include "core/core.h"
#include "zetra/zetra.h"

namespace {

using namespace zetra;

bool InWindow() {
  const char* w = std::getenv("ZETRA_BENCH_WINDOW");
  return w && std::string(w) == "1";
}

// The benchmarks' ball, saved as a picture for the layer to load.
std::string BallPicture() {
  auto path = std::filesystem::temp_directory_path() / "zetra_bench_ball.png";
  core::SavePixelsPng(path, 64, 64, core::testing::BallPixels());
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
  core::testing::SpriteFrames(state, [&](int, float x, float y) {
    SSprite_Draw(ball, x, y, 64, 64, alpha, angle, ZE_FX_BLEND);
  });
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
