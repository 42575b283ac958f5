// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite throughput of the headless software renderer at 1024 x 768: 2,000
// alpha-blended 64 x 64 sprites per frame (one benchmark iteration = one frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/bench_sprites.h"
#include "core/core.h"

namespace {

namespace ct = core::testing;

// The headless window and the ball; false (the benchmark skipped) without a renderer.
bool OpenWithBall(benchmark::State& state, core::TextureId* ball) {
  core::SetHeadless(true);
  core::SetScreenOptions({1024, 768});
  if (!core::Open()) {
    state.SkipWithError("no renderer");
    return false;
  }
  *ball = core::CreateTextureFromPixels(64, 64, ct::BallPixels().data());
  return true;
}

void Frames(benchmark::State& state, float angle, std::uint8_t alpha = 255) {
  core::TextureId ball = 0;
  if (!OpenWithBall(state, &ball)) return;
  ct::SpriteFrames(state, [&](int, float x, float y) {
    core::DrawSprite(ball, x, y, 64, 64,
                     {.angle = angle, .color = core::Color::Rgb(0xFFFFFF, alpha)});
  });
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
  core::TextureId ball = 0;
  if (!OpenWithBall(state, &ball)) return;
  const float c = std::cos(0.5f) * 32, s = std::sin(0.5f) * 32;
  ct::SpriteFrames(state, [&](int i, float, float) {
    float x = static_cast<float>((i * 37) % 960) + 32, y = static_cast<float>((i * 53) % 704) + 32;
    core::Color w{};
    core::DrawQuad(ball, {{x - c + s, y - s - c, 0, 0, w},
                          {x + c + s, y + s - c, 1, 0, w},
                          {x + c - s, y + s + c, 1, 1, w},
                          {x - c - s, y - s + c, 0, 1, w}});
  });
  core::Close();
}
BENCHMARK(BM_Sprites2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000Faded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sprites2000Turned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Quads2000Turned)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
