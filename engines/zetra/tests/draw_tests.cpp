// SPDX-License-Identifier: GPL-3.0-or-later
// Textures, frames, sprites, primitives, text and the camera through the engine's API.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "zetra_test.h"

namespace {

using core_test::Near;
using zetra_test::At;
using namespace zetra;

// Checks the drawing side of the ZETRA API by its results: small pictures are made on the spot,
// drawn, and single pixels read back and compared. Record fields are also read at fixed byte
// offsets, because games depend on that layout and not only on the field names. Each fixture
// builds on ZetraTest, which supplies the helpers for pictures and pixels. The colours here carry
// alpha in their top byte and go into pictures, while API calls and expected pixels use plain
// 0xRRGGBB.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kWhite = 0xFFFFFFFF;

class Textures : public zetra_test::ZetraTest {};

TEST_F(Textures, RecordHoldsHandleSizeAndFrameGridAtTheGamesOffsets) {
  Solid("pics/sheet.png", 96, 40, kWhite);
  // The path differs from the file in case and uses a backslash, so this also checks that such
  // names are found.
  ZE_Texture* t = Tex_LoadFromFile("Pics\\SHEET.png", -1, 266);
  ASSERT_NE(t, nullptr);
  // Copied out now, as the record no longer exists once Tex_Free has run.
  auto id = At<std::uint32_t>(t, 0);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(core::TextureExists(id));
  EXPECT_EQ(At<std::int32_t>(t, 4), 96);
  EXPECT_EQ(At<std::int32_t>(t, 8), 40);
  EXPECT_EQ(At<std::uint16_t>(t, 24), 1);
  EXPECT_EQ(At<std::uint16_t>(t, 26), 1);

  // 96 / 32 gives 3 columns and 40 / 20 gives 2 rows; until this call the whole picture was a
  // single frame.
  Tex_SetFramesSize(t, 32, 20);
  EXPECT_EQ(At<std::uint16_t>(t, 24), 3);
  EXPECT_EQ(At<std::uint16_t>(t, 26), 2);
  EXPECT_EQ(core::FrameColumns(id), 3);

  Tex_Free(&t);
  EXPECT_EQ(t, nullptr);
  EXPECT_FALSE(core::TextureExists(id));
  Tex_Free(&t);  // freeing a null handle is harmless
}

// Covers both kinds of nothing to draw: a record with id 0 and a null pointer. The background must
// survive all three sprite calls.
TEST_F(Textures, MissingPictureGivesAnEmptyRecordThatDrawsNothing) {
  ZE_Texture* t = Tex_LoadFromFile("pics\\none.png", -1, 266);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->id, 0u);
  EXPECT_EQ(t->width, 0);
  ClearTo(0x000000);
  SSprite_Draw(t, 0, 0, 50, 50, 255, 0, 1);
  ASprite_Draw(t, 0, 0, 50, 50, 2, 255, 0, 1);
  STile_Draw(t, 0, 0, 10, 10, 3, 3, 255, 1);
  EXPECT_TRUE(Near(Pixel(5, 5), 0x000000));
  SSprite_Draw(nullptr, 0, 0, 50, 50, 255, 0, 1);
}

TEST_F(Textures, ColourKeyMakesItsColourTransparentAndMinusOneKeepsIt) {
  Picture("pics/half.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
  ZE_Texture* keyed = Tex_LoadFromFile("pics\\half.png", 0xFF0000, 0);
  ZE_Texture* plain = Tex_LoadFromFile("pics\\half.png", -1, 0);
  EXPECT_EQ(keyed->colour_key, 0xFF0000);
  EXPECT_EQ(plain->colour_key, -1);
  ClearTo(0x0000FF);
  SSprite_Draw(keyed, 0, 0, 20, 10, 255, 0, 1);
  SSprite_Draw(plain, 0, 20, 20, 10, 255, 0, 1);
  // The keyed copy lets the blue background through where it was red (3, 5) and keeps its green
  // half (15, 5). The plain copy, drawn 20 lower, still shows its red at (3, 25).
  ExpectColours({{3, 5, 0x0000FF}, {15, 5, 0x00FF00}, {3, 25, 0xFF0000}});
}

TEST_F(Textures, MaskAppliesToTheNextTextureOrFontPageOnly) {
  Solid("pics/white.png", 10, 10, kWhite);
  // White rows 0 to 4 keep the picture and black rows 5 to 9 hide it, so in the masked sprite y 2
  // is white and y 8 shows the background.
  Picture("pics/mask.png", 10, 10, [](int, int y) { return y < 5 ? kWhite : 0xFF000000; });
  Tex_LoadMaskFromFile("pics\\mask.png");
  ZE_Texture* masked = Tex_LoadFromFile("pics\\white.png", -1, 330);
  ZE_Texture* after = Tex_LoadFromFile("pics\\white.png", -1, 266);
  ClearTo(0x000080);
  SSprite_Draw(masked, 0, 0, 10, 10, 255, 0, 1);
  SSprite_Draw(after, 20, 0, 10, 10, 255, 0, 1);
  ExpectColours({{5, 2, 0xFFFFFF}, {5, 8, 0x000080}, {25, 8, 0xFFFFFF}});

  // A font takes the pending mask for its page, as the loading of a game's menu font does.
  const std::string fonts = MF_CORE_TEST_DATA "/fonts/";
  Tex_LoadMaskFromFile("pics\\mask.png");
  ZE_Font* font = Text_LoadFontFromFile((fonts + "sans16.png").c_str(),
                                        (fonts + "sans16.ofi").c_str(), -1, 330);
  ASSERT_NE(font->id, 0u);
  // Had the font left the mask pending, this picture would take it and the pixel at (5, 8) would
  // be background instead of white.
  ZE_Texture* unmasked = Tex_LoadFromFile("pics\\white.png", -1, 266);
  ClearTo(0x000080);
  SSprite_Draw(unmasked, 0, 0, 10, 10, 255, 0, 1);
  EXPECT_TRUE(Near(Pixel(5, 8), 0xFFFFFF));
}

// A 2 x 2 sheet of 16 x 16 frames in four colours.
class Frames : public zetra_test::ZetraTest {
 protected:
  ZE_Texture* Sheet() {
    Picture("pics/sheet.png", 32, 32, [](int x, int y) {
      const std::uint32_t c[] = {kRed, kGreen, kBlue, kWhite};
      // Row times two plus column: pixel (20, 4) gives 0 * 2 + 1, green, and (4, 20) gives 1 * 2 +
      // 0, blue. The frames thus run red, green, blue, white.
      return c[(y / 16) * 2 + x / 16];
    });
    ZE_Texture* t = Tex_LoadFromFile("pics\\sheet.png", -1, 0);
    Tex_SetFramesSize(t, 16, 16);
    return t;
  }
};

TEST_F(Frames, AreNumberedFromOneRowByRowAndCountOnPastTheLast) {
  ZE_Texture* t = Sheet();
  EXPECT_EQ(t->frames_x, 2);
  EXPECT_EQ(t->frames_y, 2);
  struct Case {
    int frame;
    std::uint32_t rgb;
  };
  // Below 1: the first frame (a counter that starts at 0 shows frame 1 first).
  const Case cases[] = {{1, 0xFF0000}, {2, 0x00FF00},  {3, 0x0000FF}, {4, 0xFFFFFF},
                        {0, 0xFF0000}, {-3, 0xFF0000}, {5, 0xFF0000}, {6, 0x00FF00}};
  for (const auto& c : cases) {
    ClearTo(0x000000);
    ASprite_Draw(t, 10, 10, 16, 16, c.frame, 255, 0, 1);
    EXPECT_TRUE(Near(Pixel(18, 18), c.rgb)) << "frame " << c.frame;
    // The frame covers x 10 to 25, so a lit pixel at 30 would mean that more than one frame was
    // drawn.
    EXPECT_TRUE(Near(Pixel(30, 18), 0x000000)) << "frame " << c.frame;
  }
}

TEST_F(Frames, WholeSheetForPlainSpritesAndTiles) {
  ZE_Texture* t = Sheet();
  ClearTo(0x000000);
  SSprite_Draw(t, 0, 0, 32, 32, 255, 0, 1);
  EXPECT_TRUE(Near(Pixel(4, 4), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(28, 28), 0xFFFFFF));
  // Three across and two down, each tile 10 x 10 holding the whole sheet.
  ClearTo(0x000000);
  STile_Draw(t, 100, 100, 10, 10, 3, 2, 255, 1);
  // The tiles fill x 100 to 129 and y 100 to 119. Pixel (128, 118) is the lower right corner of
  // the last tile, hence white; 131 and 121 lie just past the block on either axis.
  ExpectColours(
      {{101, 101, 0xFF0000}, {128, 118, 0xFFFFFF}, {131, 105, 0x000000}, {105, 121, 0x000000}});
}

class Sprites : public zetra_test::ZetraTest {};

TEST_F(Sprites, TurnAboutTheCentreClockwiseInDegrees) {
  // A bar 40 x 10, red at its left end: at 90 degrees it stands upright, the red end up.
  Picture("pics/bar.png", 40, 10, [](int x, int) { return x < 8 ? kRed : kWhite; });
  ZE_Texture* bar = Tex_LoadFromFile("pics\\bar.png", -1, 0);
  ClearTo(0x000000);
  SSprite_Draw(bar, 100, 100, 40, 10, 255, 90, 1);
  // The bar turns about its centre (120, 105), so it now spans x 115 to 125 and y 85 to 125, with
  // the red part at the top down to y 93. The two black pixels lie where the bar would be without
  // turning.
  ExpectColours(
      {{120, 88, 0xFF0000}, {120, 120, 0xFFFFFF}, {104, 105, 0x000000}, {136, 105, 0x000000}});
  ClearTo(0x000000);
  // The sheet was not divided, so frame 1 is the whole picture. Half a turn brings the red end to
  // x 132 to 140.
  ASprite_Draw(bar, 100, 100, 40, 10, 1, 255, 180, 1);
  EXPECT_TRUE(Near(Pixel(136, 105), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(104, 105), 0xFFFFFF));
}

TEST_F(Sprites, AlphaAndFlags) {
  Solid("pics/red.png", 10, 10, kRed);
  Picture("pics/lr.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kGreen; });
  ZE_Texture* red = Tex_LoadFromFile("pics\\red.png", -1, 0);
  ZE_Texture* lr = Tex_LoadFromFile("pics\\lr.png", -1, 0);
  struct Case {
    const char* what;
    int alpha, flags;
    std::uint32_t rgb;
  };
  // Drawn over black, so the red channel shows the effective alpha directly: 128 gives 0x80. The
  // last case passes alpha 0 without the blend flag and must still come out opaque.
  const Case cases[] = {
      {"opaque", 255, ZE_FX_BLEND, 0xFF0000},
      {"half", 128, ZE_FX_BLEND, 0x800000},
      {"clear", 0, ZE_FX_BLEND, 0x000000},
      {"above 255 is opaque", 300, ZE_FX_BLEND, 0xFF0000},
      {"below 0 is clear", -5, ZE_FX_BLEND, 0x000000},
      {"alpha needs the blend flag", 0, 0, 0xFF0000},
  };
  for (const auto& c : cases) {
    ClearTo(0x000000);
    SSprite_Draw(red, 0, 0, 10, 10, c.alpha, 0, c.flags);
    EXPECT_TRUE(Near(Pixel(5, 5), c.rgb)) << c.what;
  }
  // Red added to a green background gives yellow; ordinary blending at full alpha would leave
  // plain red.
  ClearTo(0x00FF00);
  SSprite_Draw(red, 0, 0, 10, 10, 255, 0, ZE_FX_BLEND | ZE_FX_ADD);
  EXPECT_TRUE(Near(Pixel(5, 5), 0xFFFF00));
  ClearTo(0x000000);
  SSprite_Draw(lr, 0, 0, 10, 10, 255, 0, ZE_FX_BLEND | ZE_FX_FLIPX);
  EXPECT_TRUE(Near(Pixel(1, 5), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(8, 5), 0xFF0000));
  // The additive flag leaves the blending of later drawing alone.
  EXPECT_EQ(core::CurrentBlend(), core::Blend::kAlpha);
}

TEST_F(Sprites, RectanglesFilledOrOutlinedAndLines) {
  ClearTo(0x000000);
  Pr2D_Rect(10, 10, 20, 20, 0x00FF00, 255, ZE_PR2D_FILL);
  // Without the fill flag only the border is drawn. The rectangle covers x 50 to 69, so 69 is its
  // last column and 70 is already outside.
  Pr2D_Rect(50, 10, 20, 20, 0x00FF00, 255, 0);
  Pr2D_Rect(90, 10, 20, 20, 0xFF00FF, 128, ZE_PR2D_FILL);
  Pr2D_Line(10, 50, 60, 50, 0xFFFFFF, 255, 0);
  EXPECT_TRUE(Near(Pixel(20, 20), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(50, 20), 0x00FF00));  // edge of the outline
  EXPECT_TRUE(Near(Pixel(69, 20), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(60, 20), 0x000000));  // inside stays
  EXPECT_TRUE(Near(Pixel(70, 20), 0x000000));  // the outline lies inside the rectangle
  ExpectColours({{100, 20, 0x800080}, {35, 50, 0xFFFFFF}, {35, 52, 0x000000}});
}

class Text : public zetra_test::ZetraTest {
 protected:
  // The core's test font, with its letter gap changed to `gap`.
  ZE_Font* Font(int gap = 0) {
    const std::string fonts = MF_CORE_TEST_DATA "/fonts/";
    std::ifstream in(fonts + "sans16.ofi");
    std::stringstream text;
    text << in.rdbuf();
    std::string d = text.str();
    // Replaces the five characters "gap 0", so the test font's description has to contain exactly
    // that text; otherwise find returns npos and replace throws.
    d.replace(d.find("gap 0"), 5, "gap " + std::to_string(gap));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // font is loaded from it.
    std::ofstream(dir_.path() / "font.ofi") << d;
    return Text_LoadFontFromFile((fonts + "sans16.png").c_str(), "font.ofi", -1, 330);
  }
};

TEST_F(Text, FontRecordGivesHeightAndGapAtTheGamesOffsets) {
  ZE_Font* f = Font(-2);
  ASSERT_NE(f->id, 0u);
  EXPECT_EQ(At<std::uint8_t>(f, 0), 21);
  // The gap is read as a signed byte; a negative one must not come back as 254.
  EXPECT_EQ(At<std::int8_t>(f, 6), -2);
  EXPECT_EQ(At<std::int8_t>(Font(3), 6), 3);
}

TEST_F(Text, WidthFollowsScaleAndStep) {
  ZE_Font* f = Font();
  const char* text = "Mine 42";
  float w = Text_GetWidth(f, text, 1, 0);
  EXPECT_GT(w, 40);
  EXPECT_FLOAT_EQ(w, core::TextWidth(f->id, text));
  // Twice the scale gives twice the width, with one pixel of tolerance.
  EXPECT_NEAR(Text_GetWidth(f, text, 2, 0), 2 * w, 1);
  // A letter step widens every gap between letters (6 of them).
  EXPECT_NEAR(Text_GetWidth(f, text, 1, 3), w + 6 * 3, 0.01);
  // Code page 1251: "Пауза".
  EXPECT_GT(Text_GetWidth(f, "\xCF\xE0\xF3\xE7\xE0", 1, 0), 30);
  EXPECT_EQ(Text_GetWidth(f, "", 1, 0), 0);
  EXPECT_EQ(Text_GetWidth(nullptr, text, 1, 0), 0);
}

TEST_F(Text, DrawsInItsColourWithinItsWidth) {
  ZE_Font* f = Font();
  const char* text = "HHHH";
  int w = static_cast<int>(Text_GetWidth(f, text, 1, 0));
  // Counts pixels near the text's colour in columns x0 up to but not including x1, over the 21
  // rows of the font's height. The pixels form one array row by row, hence y * sw + x.
  auto count = [&](int x0, int x1, std::uint32_t rgb) {
    int sw = 0, sh = 0, n = 0;
    auto px = core::ReadPixels(&sw, &sh);
    for (int y = 40; y < 40 + 21; ++y)
      for (int x = x0; x < x1; ++x)
        n += Near(px[static_cast<std::size_t>(y) * sw + x], rgb, 40) ? 1 : 0;
    return n;
  };
  ClearTo(0x000000);
  Text_Draw(f, 50, 40, text, 1, 0, 255, 0xFFC000);
  EXPECT_GT(count(50, 50 + w, 0xFFC000), 40);
  // Two pixels are left free on either side of the text, and beyond them nothing may carry its
  // colour. This ties the measured width to what is really drawn.
  EXPECT_EQ(count(50 + w + 2, 50 + w + 40, 0xFFC000), 0);
  EXPECT_EQ(count(0, 48, 0xFFC000), 0);
  ClearTo(0x000000);
  // At alpha 0 the same area must hold no pixel of the text's colour.
  Text_Draw(f, 50, 40, text, 1, 0, 0, 0xFFC000);
  EXPECT_EQ(count(50, 50 + w, 0xFFC000), 0);
}

TEST_F(Text, MissingDescriptionGivesAFontThatDrawsNothing) {
  // With the picture missing there is no page, so the description is not even tried, and the
  // record keeps its zero fields.
  ZE_Font* f = Text_LoadFontFromFile("none.png", "none.ofi", -1, 330);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->id, 0u);
  EXPECT_EQ(f->height, 0);
  Text_Draw(f, 0, 0, "text", 1, 0, 255, 0xFFFFFF);
  EXPECT_EQ(Text_GetWidth(f, "text", 1, 0), 0);
  Text_Draw(nullptr, 0, 0, "text", 1, 0, 255, 0xFFFFFF);
}

class Camera : public zetra_test::ZetraTest {};

TEST_F(Camera, CurrentCameraMovesTheDrawingWhileEnabled) {
  auto* own = static_cast<ZE_Camera*>(P_GetParams(ZE_PARAM_CAMERA));
  ASSERT_NE(own, nullptr);
  // The built-in camera starts disabled, so drawing is in screen coordinates until a game sets its
  // own.
  EXPECT_EQ(own->enabled, 0);
  EXPECT_EQ(P_GetParams(4), nullptr);

  ZE_Camera* cam = Cam2D_Create();
  EXPECT_EQ(cam->x, 0);
  EXPECT_EQ(cam->y, 0);
  EXPECT_EQ(cam->enabled, 1);
  Cam2D_Set(cam);
  EXPECT_EQ(P_GetParams(ZE_PARAM_CAMERA), cam);

  // The game writes the record directly, between drawing calls.
  cam->x = 50;
  cam->y = -20;
  ClearTo(0x000000);
  Pr2D_Rect(60, 0, 10, 10, 0xFF0000, 255, ZE_PR2D_FILL);
  // The camera's position is subtracted: x 60 - 50 = 10 and y 0 + 20 = 20, so the square covers 10
  // to 19 by 20 to 29. Its unshifted place around (65, 5) stays black.
  EXPECT_TRUE(Near(Pixel(15, 25), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(65, 5), 0x000000));
  // Disabling keeps the position in the record but takes it out of the drawing, so the square is
  // back at x 60.
  cam->enabled = 0;
  ClearTo(0x000000);
  Pr2D_Rect(60, 0, 10, 10, 0xFF0000, 255, ZE_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(65, 5), 0xFF0000));

  Cam2D_Set(nullptr);
  EXPECT_EQ(P_GetParams(ZE_PARAM_CAMERA), own);
}

TEST_F(Camera, OtherLayersCameraDoesNotMoveZetraDrawing) {
  core::Camera other;
  other.x = 100;
  other.enabled = true;
  // Left in force, this camera would shift the square from x 10 to -90, out of the picture. The
  // rectangle call must first put ZETRA's own disabled camera back.
  core::SetCamera(other);
  ClearTo(0x000000);
  Pr2D_Rect(10, 10, 10, 10, 0x00FF00, 255, ZE_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(15, 15), 0x00FF00));
}

}  // namespace
