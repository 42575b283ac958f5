// SPDX-License-Identifier: GPL-3.0-or-later
// A deliberate scene drawn headless and compared with its saved picture pixel for
// pixel (the software renderer is byte-identical from run to run).
//   MF_UPDATE_GOLDEN=1 core_tests --gtest_filter='Golden*'   rewrites the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/golden.h"
#include "test_util.h"

namespace {

namespace fs = std::filesystem;
using core::Color;

std::uint32_t Argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A sea mine: a shaded sphere with eight studs and a small red lamp, 48 x 48.
core::TextureId MakeMine() {
  return core_test::MakeTexture(48, 48, [](int x, int y) {
    float dx = x - 23.5f, dy = y - 23.5f;
    float d = std::sqrt(dx * dx + dy * dy);
    // Studs on the rim.
    for (int i = 0; i < 8; ++i) {
      float a = i * 3.14159265f / 4;
      float sx = 23.5f + std::cos(a) * 19, sy = 23.5f + std::sin(a) * 19;
      if (std::hypot(x - sx, y - sy) < 3.5f) return Argb(255, 70, 74, 82);
    }
    if (d > 16.5f) return 0u;
    if (d > 15.5f) return Argb(255, 20, 22, 26);  // outline
    // Light from the upper left.
    float lx = dx + 6, ly = dy + 6;
    float light = std::max(0.0f, 1 - std::sqrt(lx * lx + ly * ly) / 22);
    int base = static_cast<int>(40 + 150 * light * light);
    if (std::hypot(dx - 5, dy - 5) < 3) return Argb(255, 230, 40, 30);       // lamp
    if (std::hypot(dx + 6, dy + 6) < 2.5f) return Argb(255, 240, 240, 245);  // glint
    return Argb(255, base, base + 4, base + 12);
  });
}

// A raised cell of the field: bevelled edges, 32 x 32.
core::TextureId MakeCell() {
  return core_test::MakeTexture(32, 32, [](int x, int y) {
    if (x < 3 || y < 3) return Argb(255, 200, 208, 220);
    if (x > 28 || y > 28) return Argb(255, 70, 78, 92);
    int g = 140 + (x + y) / 2;
    return Argb(255, g - 20, g - 10, g);
  });
}

// A soft round glow: white, alpha falling off from the centre, 64 x 64.
core::TextureId MakeGlow() {
  return core_test::MakeTexture(64, 64, [](int x, int y) {
    float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
    float a = std::max(0.0f, 1 - d);
    return Argb(static_cast<int>(255 * a * a), 255, 255, 255);
  });
}

void DrawScene(core::FontId font) {
  auto mine = MakeMine(), cell = MakeCell(), glow = MakeGlow();
  // Night sky: a gradient quad in vertex colours.
  Color top = Color::Rgb(0x101838), bottom = Color::Rgb(0x3A2050);
  core::DrawQuad(
      0,
      {{0, 0, 0, 0, top}, {400, 0, 0, 0, top}, {400, 300, 0, 0, bottom}, {0, 300, 0, 0, bottom}});
  // A strip of field cells, and a panel behind the title.
  core::DrawTiled(cell, 8, 236, 32, 32, 12, 2);
  core::FillRect(16, 12, 368, 64, Color::Rgb(0x0C1020, 200));
  core::OutlineRect(16, 12, 368, 64, Color::Rgb(0xE0B040), 2);
  // Title in two alphabets.
  core::DrawTextUtf8(font, 30, 20, "Минное поле", {.scale = 1.5f, .color = Color::Rgb(0xFFE070)});
  core::DrawTextUtf8(font, 30, 50, "Minefield: code page 1251", {.color = Color::Rgb(0xC8D8FF)});
  // Mines: plain, half faded, and one turned and tinted red-hot.
  core::DrawSprite(mine, 40, 110, 48, 48);
  core::DrawSprite(mine, 110, 110, 48, 48, {.color = Color::Rgb(0xFFFFFF, 110)});
  // An additive glow behind the hot mine, then the mine itself.
  core::SetBlend(core::Blend::kAdd);
  core::DrawSprite(glow, 184, 74, 120, 120, {.color = Color::Rgb(0xFF7018)});
  core::DrawSprite(glow, 214, 104, 60, 60, {.color = Color::Rgb(0xFFC060, 160)});
  core::SetBlend(core::Blend::kAlpha);
  core::DrawSprite(mine, 212, 102, 64, 64, {.angle = 30, .color = Color::Rgb(0xFFB898)});
  // A cell turned by the transform stack, tinted green.
  core::PushTransform();
  core::Translate(340, 134);
  core::Rotate(-20);
  core::DrawSprite(cell, -20, -20, 40, 40, {.color = Color::Rgb(0x80FF90)});
  core::PopTransform();
  // Sparks: wide lines.
  core::DrawLine(300, 200, 330, 180, Color::Rgb(0xFFD040), 3);
  core::DrawLine(330, 180, 350, 205, Color::Rgb(0xFFA020), 3);
  core::DrawLine(350, 205, 380, 190, Color::Rgb(0xFF6010), 2);
  core::DrawLine(20, 200, 180, 200, Color::Rgb(0x6080C0, 160), 4);
}

TEST(Golden, SceneMatchesItsSavedPicture) {
  core::SetHeadless(true);
  core::SetScreenOptions({400, 300});
  ASSERT_TRUE(core::Open());
  const std::string data = MF_CORE_TEST_DATA;
  auto font = core::LoadFontFiles(data + "/fonts/sans16.ofi", data + "/fonts/sans16.png");
  ASSERT_NE(font, 0u);
  core::Clear();
  DrawScene(font);
  int w = 0, h = 0;
  auto pixels = core::ReadPixels(&w, &h);
  core::Close();
  EXPECT_EQ(core::testing::CompareWithGolden(fs::path(data) / "golden_scene.png", w, h, pixels), "");
}

}  // namespace
