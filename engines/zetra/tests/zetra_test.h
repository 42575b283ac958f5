// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the ZETRA tests: the built library loaded by its path (the games load the
// same file by name), and pictures written into a scratch folder for it to read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/testing.h"
#include "test_util.h"  // the core's
#include "zetra/zetra.h"

namespace zetra_test {

using namespace zetra;

// Bytes of a record as the games read them.
template <typename T, typename R>
T At(const R* record, std::size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(record) + offset, sizeof v);
  return v;
}

// The core open headless at 320 x 240, the library loaded, the working directory a
// scratch folder.
class ZetraTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(LoadZetraFile(ZETRA_SO));
    CoreTest::SetUp();
  }
  void TearDown() override {
    Cam2D_Set(nullptr);
    CoreTest::TearDown();
  }

  // A PNG of w x h pixels from a function of (x, y) -> 0xAARRGGBB, saved as `name`.
  template <typename F>
  std::string Picture(const std::string& name, int w, int h, F f) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
    std::filesystem::create_directories((dir_.path() / name).parent_path());
    EXPECT_TRUE(core::SavePixelsPng(dir_.path() / name, w, h, px));
    return name;
  }
  std::string Solid(const std::string& name, int w, int h, std::uint32_t argb) {
    return Picture(name, w, h, [argb](int, int) { return argb; });
  }
  void ClearTo(std::uint32_t rgb) {
    core::SetClearColor(rgb);
    core::Clear();
  }
  // Each spot of the frame shows its colour (0xRRGGBB, within Near's tolerance).
  struct Spot {
    int x, y;
    std::uint32_t rgb;
  };
  void ExpectColours(std::initializer_list<Spot> spots) {
    for (const Spot& s : spots)
      EXPECT_TRUE(core_test::Near(Pixel(s.x, s.y), s.rgb)) << "at " << s.x << ", " << s.y;
  }

  core::testing::RunDir dir_;
};

}  // namespace zetra_test
