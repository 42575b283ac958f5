// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the core's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/core.h"

namespace core_test {

// The core open headless at 320 x 240 for the time of a test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetHeadless(true);
    core::SetScreenOptions({320, 240});
    ASSERT_TRUE(core::Open());
    core::SetClearColor(0x000000);
    core::Clear();
  }
  void TearDown() override { core::Close(); }

  std::uint32_t Pixel(int x, int y) {
    int w = 0, h = 0;
    auto p = core::ReadPixels(&w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEF;
    return p[static_cast<std::size_t>(y) * w + x];
  }

  struct ColourAt {
    int x, y;
    std::uint32_t rgb;
  };
  // Each point shows its colour exactly (0xRRGGBB).
  void ExpectColours(std::initializer_list<ColourAt> points) {
    for (const ColourAt& p : points)
      EXPECT_EQ(Pixel(p.x, p.y) & 0xFFFFFF, p.rgb) << "at " << p.x << ", " << p.y;
  }
};

inline int Red(std::uint32_t p) {
  return (p >> 16) & 0xFF;
}
inline int Green(std::uint32_t p) {
  return (p >> 8) & 0xFF;
}
inline int Blue(std::uint32_t p) {
  return p & 0xFF;
}

// Channels within `tolerance` of 0xRRGGBB (the software renderer rounds blends down).
inline ::testing::AssertionResult Near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 2) {
  if (std::abs(Red(pixel) - Red(rgb)) <= tolerance &&
      std::abs(Green(pixel) - Green(rgb)) <= tolerance &&
      std::abs(Blue(pixel) - Blue(rgb)) <= tolerance)
    return ::testing::AssertionSuccess();
  char buf[64];
  std::snprintf(buf, sizeof buf, "pixel %06X, expected %06X", pixel & 0xFFFFFF, rgb);
  return ::testing::AssertionFailure() << buf;
}

// A texture of w x h pixels filled by a function of (x, y) -> 0xAARRGGBB.
template <typename F>
core::TextureId MakeTexture(int w, int h, F f, const core::TextureOptions& o = {}) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
  return core::CreateTextureFromPixels(w, h, px.data(), o);
}

}  // namespace core_test
