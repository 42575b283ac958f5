// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite throughput of the headless software renderer at 1024 x 768: 2,000
// alpha-blended 64 x 64 sprites per frame (one benchmark iteration = one frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/core.h"

namespace {

core::TextureId SoftBall() {
  std::vector<std::uint32_t> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
      auto a = static_cast<std::uint32_t>(255 * std::max(0.0f, 1 - d));
      px[y * 64 + x] = a << 24 | 0x40A0FF;
    }
  return core::CreateTextureFromPixels(64, 64, px.data());
}

void Frames(benchmark::State& state, float angle, std::uint8_t alpha = 255) {
  core::SetHeadless(true);
  core::SetScreenOptions({1024, 768});
  if (!core::Open()) {
    state.SkipWithError("no renderer");
    return;
  }
  auto ball = SoftBall();
  std::uint32_t seed = 1;
  std::vector<float> xy(4000);
  for (auto& v : xy) {
    seed = seed * 1664525 + 1013904223;
    v = static_cast<float>(seed >> 8) / (1 << 24);
  }
  for (auto _ : state) {
    core::Clear();
    for (int i = 0; i < 2000; ++i)
      core::DrawSprite(ball, xy[2 * i] * 960, xy[2 * i + 1] * 704, 64, 64,
                       {.angle = angle, .color = core::Color::Rgb(0xFFFFFF, alpha)});
    core::Present();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  core::Close();
}

void BM_Sprites2000(benchmark::State& state) {
  Frames(state, 0);
}
void BM_Sprites2000Turned(benchmark::State& state) {
  Frames(state, 30);
}
// Each sprite also faded (texture alpha times an opacity).
void BM_Sprites2000Faded(benchmark::State& state) {
  Frames(state, 0, 200);
}
// Turned quads given as free geometry, for comparison with the sprite path.
void BM_Quads2000Turned(benchmark::State& state) {
  core::SetHeadless(true);
  core::SetScreenOptions({1024, 768});
  if (!core::Open()) return state.SkipWithError("no renderer");
  auto ball = SoftBall();
  const float c = std::cos(0.5f) * 32, s = std::sin(0.5f) * 32;
  for (auto _ : state) {
    core::Clear();
    for (int i = 0; i < 2000; ++i) {
      float x = static_cast<float>((i * 37) % 960) + 32,
            y = static_cast<float>((i * 53) % 704) + 32;
      core::Color w{};
      core::DrawQuad(ball, {{x - c + s, y - s - c, 0, 0, w},
                            {x + c + s, y + s - c, 1, 0, w},
                            {x + c - s, y + s + c, 1, 1, w},
                            {x - c - s, y - s + c, 0, 1, w}});
    }
    core::Present();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  core::Close();
}
BENCHMARK(BM_Sprites2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000Faded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000Turned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quads2000Turned)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
