// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene of the sprite benchmarks: 2,000 sprites a frame at places scattered over
// 1024 x 768 (the same places every run), one benchmark iteration a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/core.h"

namespace core::testing {

inline constexpr int kBenchSprites = 2000;

// A soft blue ball of 64 x 64 ARGB8888 pixels: its own alpha falls off from the centre.
inline std::vector<std::uint32_t> BallPixels() {
  std::vector<std::uint32_t> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32;
      auto a = static_cast<std::uint32_t>(255 * std::max(0.0f, 1 - d));
      px[static_cast<std::size_t>(y) * 64 + x] = a << 24 | 0x40A0FF;
    }
  return px;
}

// Frames of `draw(i, x, y)` for every sprite i at its place (x, y), between a clear and
// a present; reports the frames per second.
template <typename Draw>
void SpriteFrames(benchmark::State& state, Draw draw) {
  std::uint32_t seed = 1;
  std::vector<float> xy(2 * kBenchSprites);
  for (auto& v : xy) {
    seed = seed * 1664525 + 1013904223;
    v = static_cast<float>(seed >> 8) / (1 << 24);
  }
  for (auto _ : state) {
    core::Clear();
    for (int i = 0; i < kBenchSprites; ++i) draw(i, xy[2 * i] * 960, xy[2 * i + 1] * 704);
    core::Present();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace core::testing
