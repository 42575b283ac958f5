// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing through the layer: sheet frames, the current colour as a tint of every call,
// blending, and the untextured forms.
#include <functional>

#include "murga_test.h"

namespace {

using core_test::Near;
using murga_test::MurgaTest;

using Drawing = MurgaTest;

// Colour of frame f in the test sheet: every frame a different, opaque colour.
std::uint32_t FrameColour(int f) {
  return static_cast<std::uint32_t>(f * 16) << 16 | static_cast<std::uint32_t>(255 - f * 16) << 8 |
         0x80;
}

// A 4 x 4 sheet of 4 x 4-pixel frames, frame f at column f % 4, row f / 4.
TTexture MakeSheet() {
  return core_test::MakeTexture(
      16, 16, [](int x, int y) { return 0xFF000000u | FrameColour(y / 4 * 4 + x / 4); });
}

TTexture MakeWhite() {
  return core_test::MakeTexture(8, 8, [](int, int) { return 0xFFFFFFFFu; });
}

TEST_F(Drawing, SpriteFramesCountRowByRowFromTheTopLeft) {
  TTexture sheet = MakeSheet();
  gl_TexEnable(sheet);
  for (int f = 0; f < 16; ++f) gl_RenderSprite(static_cast<float>(f * 10), 0, 8, 8, 4, 4, f, 0);
  for (int f = 0; f < 16; ++f) EXPECT_TRUE(Near(Pixel(f * 10 + 4, 4), FrameColour(f), 0)) << f;
  // The same texture read as 2 x 2 frames: frame 1 is the top-right quarter.
  gl_RenderSprite(0, 20, 16, 16, 2, 2, 1, 0);
  EXPECT_TRUE(Near(Pixel(1, 21), FrameColour(2), 0));
  EXPECT_TRUE(Near(Pixel(14, 34), FrameColour(7), 0));
  // Frames outside the sheet, and sheets without frames, draw nothing.
  gl_ClearScreen(1, 0, 0);
  gl_RenderSprite(0, 50, 8, 8, 4, 4, 16, 0);
  gl_RenderSprite(0, 50, 8, 8, 4, 4, -1, 0);
  gl_RenderSprite(0, 50, 8, 8, 0, 4, 0, 0);
  gl_RenderSprite(0, 50, 8, 8, 4, 0, 0, 0);
  EXPECT_EQ(Pixel(4, 54) & 0xFFFFFF, 0u);
}

TEST_F(Drawing, TheCurrentColourTintsEveryDrawingCall) {
  TTexture white = MakeWhite();
  const struct {
    const char* call;
    std::function<void()> draw;
  } calls[] = {
      {"RenderTex", [&] { gl_TexEnable(white), gl_RenderTex(100, 100, 20, 20, 0); }},
      {"RenderSprite", [&] { gl_TexEnable(white), gl_RenderSprite(100, 100, 20, 20, 2, 2, 3, 0); }},
      {"RenderQuad",
       [&] {
         gl_TexEnable(white);
         gl_RenderQuad({{100, 100, 0, 0}, {120, 100, 1, 0}, {120, 120, 1, 1}, {100, 120, 0, 1}});
       }},
      {"RenderQuad untextured",
       [&] {
         gl_RenderQuad({{100, 100, 0, 0}, {120, 100, 0, 0}, {120, 120, 0, 0}, {100, 120, 0, 0}});
       }},
      {"RenderTex untextured", [&] { gl_RenderTex(100, 100, 20, 20, 0); }},
      {"RenderSprite untextured", [&] { gl_RenderSprite(100, 100, 20, 20, 1, 1, 0, 0); }},
      {"RenderLine", [&] { gl_RenderLine(90, 110, 130, 110, 5); }},
      {"RenderRect", [&] { gl_RenderRect(120, 120, 100, 100); }},  // corners in any order
  };
  for (const auto& c : calls) {
    for (std::uint8_t alpha : {255, 128}) {
      gl_ClearScreen(1, 0, 0);
      gl_TexDisable();
      gl_SetColor(0x40C080, alpha);
      c.draw();
      std::uint32_t expected = alpha == 255 ? 0x40C080 : 0x206040;
      EXPECT_TRUE(Near(Pixel(110, 110), expected)) << c.call << " alpha " << int(alpha);
      EXPECT_EQ(Pixel(110, 140) & 0xFFFFFF, 0u) << c.call;
    }
  }
}

TEST_F(Drawing, BlendTwoAddsAndBlendOneCovers) {
  TTexture white = MakeWhite();
  gl_TexEnable(white);
  gl_SetColor(0xC00000, 255);
  gl_RenderTex(0, 0, 100, 20, 0);
  gl_SetBlend(2);
  gl_SetColor(0x00C000, 255);
  gl_RenderTex(0, 0, 50, 20, 0);
  gl_SetColor(0x0000FF, 128);  // additive respects alpha: half of blue is added
  gl_RenderTex(0, 0, 20, 20, 0);
  gl_SetBlend(1);
  gl_RenderTex(50, 0, 50, 20, 0);
  EXPECT_TRUE(Near(Pixel(10, 10), 0xC0C080));
  EXPECT_TRUE(Near(Pixel(30, 10), 0xC0C000));
  EXPECT_TRUE(Near(Pixel(70, 10), 0x600080));
  // Unknown modes change nothing.
  gl_SetBlend(7);
  EXPECT_EQ(core::CurrentBlend(), core::Blend::kAlpha);
}

TEST_F(Drawing, TurnedRectanglesAndTheScreen) {
  EXPECT_EQ(gl_GetResX(), 320);
  EXPECT_EQ(gl_GetResY(), 240);
  gl_SetColor(0xFFFFFF, 255);
  gl_RenderTex(100, 100, 40, 40, 45);
  EXPECT_TRUE(Near(Pixel(120, 120), 0xFFFFFF));
  EXPECT_TRUE(Near(Pixel(120, 94), 0xFFFFFF));  // a tip beyond the unturned square
  EXPECT_EQ(Pixel(102, 102) & 0xFFFFFF, 0u);    // its corner is empty
  // The pixel projection: a camera left by someone else is switched off.
  core::SetCamera({.x = 50, .y = 50, .enabled = true});
  gl_SetOrtho();
  EXPECT_FALSE(core::GetCamera().enabled);
  gl_ClearScreen(1, 0, 0);
  EXPECT_EQ(Pixel(120, 120) & 0xFFFFFF, 0u);
}

}  // namespace
