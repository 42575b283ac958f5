// SPDX-License-Identifier: GPL-3.0-or-later
// The engine calls of the train game, linked directly and run headless.
#include <SDL2/SDL_hints.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/testing.h"
#include "test_util.h"
#include "zengl/zengl_exports.h"

namespace {

using core_test::Near;

// Checks the engine's exported calls by what they leave on the screen, in their records or in a
// running game. The drawing tests open the core without a loop, draw, and read pixels back. The
// collision and angle tests need no fixture. The loop tests start the small program in `game`
// through a session, feed it input and time, and then read the globals its callbacks filled. Those
// globals outlive a test, so the program clears them each time it starts.
constexpr std::uint32_t kFrameColours[6] = {0xFF0000, 0x00FF00, 0x0000FF,
                                            0xFFFF00, 0x00FFFF, 0xFF00FF};

// The core open at 320 x 240 in a scratch folder, for calls that need no loop.
class ZenGLTest : public core_test::CoreTest {
 protected:
  // The folder is checked before the core opens, because the tests read and write their pictures
  // by relative path.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    core_test::CoreTest::SetUp();
  }
  // The camera pointer and the clip switch live in process-wide state. Several tests pass the
  // address of a local camera, so it must be dropped here or a later draw would read a record that
  // is gone.
  void TearDown() override {
    cam2d_Set(nullptr);
    zgl_Disable(ZGL_CLIP_INVISIBLE);
    core_test::CoreTest::TearDown();
  }
  // A PNG in the scratch folder, pixels from f(x, y) -> 0xAARRGGBB.
  template <typename F>
  void WritePng(const std::string& name, int w, int h, F f) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
    ASSERT_TRUE(core::SavePixelsPng(name, w, h, px));
  }
  // 3 x 2 frames of 8 x 8, each one plain colour.
  zglPTexture LoadSheet() {
    // Frames run row by row: pixel (17, 9) is in row 1, column 2, so it takes index 1 * 3 + 2 = 5,
    // which is frame 6. The OR makes the pixel opaque.
    WritePng("sheet.png", 24, 16,
             [](int x, int y) { return 0xFF000000u | kFrameColours[(y / 8) * 3 + x / 8]; });
    // The name differs in letter case from the file written above, so this also checks that lookup
    // ignores case.
    zglPTexture t = tex_LoadFromFile("Sheet.PNG", ZGL_TEX_NO_COLORKEY, 0x2112);
    tex_SetFrameSize(t, 8, 8);
    return t;
  }
  // The window as rows of 320 pixels, where untouched background reads as 0xFF000000. The text
  // tests compare two such copies for exact equality.
  std::vector<std::uint32_t> Frame() {
    int w = 0, h = 0;
    return core::ReadPixels(&w, &h);
  }

  core::testing::RunDir dir_;
};

TEST_F(ZenGLTest, SheetFramesCountFromOneAndStayInsideTheSheet) {
  zglPTexture t = LoadSheet();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->id, 0u);
  EXPECT_EQ(t->width, 24);
  EXPECT_EQ(t->height, 16);
  EXPECT_EQ(t->frameWidth, 8);
  EXPECT_EQ(t->frameHeight, 8);
  // frame -> colour drawn; 0 (a button before its first update) and numbers past the
  // sheet show the nearest frame.
  const std::pair<int, std::uint32_t> cases[] = {
      {1, kFrameColours[0]}, {2, kFrameColours[1]}, {3, kFrameColours[2]}, {4, kFrameColours[3]},
      {6, kFrameColours[5]}, {0, kFrameColours[0]}, {7, kFrameColours[5]}, {500, kFrameColours[5]}};
  // The sprite covers 10 to 30 both ways. Pixel 20 is its middle and 31 lies just past its right
  // edge.
  for (auto [frame, colour] : cases) {
    core::Clear();
    asprite2d_Draw(t, 10, 10, 20, 20, 0, static_cast<std::uint16_t>(frame), 255, ZGL_FX_BLEND);
    EXPECT_TRUE(Near(Pixel(20, 20), colour)) << "frame " << frame;
    EXPECT_TRUE(Near(Pixel(31, 20), 0)) << "frame " << frame << " drawn too wide";
  }
  // The whole sheet, stretched.
  core::Clear();
  // Twice the size of the 24 x 16 sheet, so a frame takes 16 x 16 pixels: (40, 4) falls in column
  // 2 of the top row and (4, 28) in column 0 of the bottom one.
  ssprite2d_Draw(t, 0, 0, 48, 32, 0, 255, ZGL_FX_BLEND);
  EXPECT_TRUE(Near(Pixel(40, 4), kFrameColours[2]));
  EXPECT_TRUE(Near(Pixel(4, 28), kFrameColours[3]));
}

TEST_F(ZenGLTest, MissingOrBrokenPicturesGiveRecordsThatDrawNothing) {
  // This file begins like a PNG but holds no picture, so it gets past a check for existence and
  // has to fail in decoding.
  ASSERT_TRUE(common::WriteFileAtomic("broken.png", "\x89PNG\r\n garbage"));
  for (const char* file : {"nothing.png", "broken.png", ""}) {
    // A failed load still gives a record, with id 0 and no size. The game can go on using it
    // without testing for null.
    zglPTexture t = tex_LoadFromFile(file, ZGL_TEX_NO_COLORKEY, 0x2112);
    ASSERT_NE(t, nullptr) << file;
    EXPECT_EQ(t->id, 0u);
    EXPECT_EQ(t->width, 0);
    tex_SetFrameSize(t, 24, 24);
    core::Clear();
    ssprite2d_Draw(t, 0, 0, 50, 50, 0, 255, ZGL_FX_BLEND);
    asprite2d_Draw(t, 0, 0, 50, 50, 0, 3, 255, ZGL_FX_BLEND);
    // The map has no cells, so drawing it with an empty texture must not read through the null
    // pointer.
    zglTTiles2D tiles{2, 2, 10, 10, nullptr};
    tiles2d_Draw(t, 0, 0, &tiles);
    EXPECT_TRUE(Near(Pixel(25, 25), 0));
  }
  // Null records are ignored too.
  ssprite2d_Draw(nullptr, 0, 0, 10, 10, 0, 255, 0);
  asprite2d_Draw(nullptr, 0, 0, 10, 10, 0, 1, 255, 0);
  tex_SetFrameSize(nullptr, 8, 8);
  tiles2d_Draw(nullptr, 0, 0, nullptr);
}

// The same file is loaded twice with different keys. The transparent colour must therefore belong
// to the loaded record; pixels shared by file name would make one of the two draws wrong.
TEST_F(ZenGLTest, ColourKeyOnlyWhenAsked) {
  WritePng("keyed.png", 4, 4, [](int x, int) { return x < 2 ? 0xFFFF00FFu : 0xFF00FF00u; });
  zglPTexture plain = tex_LoadFromFile("keyed.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  zglPTexture keyed = tex_LoadFromFile("keyed.png", 0xFF00FF, 0x2112);
  ssprite2d_Draw(plain, 0, 0, 40, 40, 0, 255, ZGL_FX_BLEND);
  ssprite2d_Draw(keyed, 100, 0, 40, 40, 0, 255, ZGL_FX_BLEND);
  EXPECT_TRUE(Near(Pixel(5, 20), 0xFF00FF));
  // The left 20 of the 40 drawn columns hold the key colour and let the black background through;
  // the right 20 stay green.
  EXPECT_TRUE(Near(Pixel(105, 20), 0x000000));
  EXPECT_TRUE(Near(Pixel(135, 20), 0x00FF00));
}

TEST_F(ZenGLTest, SpritesTurnAboutTheirCentreAndFadeOnlyWithBlending) {
  // Left half red, right half blue.
  WritePng("half.png", 16, 8, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
  zglPTexture t = tex_LoadFromFile("half.png", ZGL_TEX_NO_COLORKEY, 0);
  ssprite2d_Draw(t, 100, 100, 40, 20, 0, 255, ZGL_FX_BLEND);
  EXPECT_TRUE(Near(Pixel(105, 110), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(135, 110), 0x0000FF));
  // A quarter turn clockwise: the left half goes up, the centre (120, 110) stays.
  core::Clear();
  // The 40 x 20 box around (120, 110) becomes 20 x 40 and covers x 110 to 130, y 90 to 130. That
  // puts (120, 94) near its top, (120, 126) near its bottom and (104, 110) outside.
  ssprite2d_Draw(t, 100, 100, 40, 20, 90, 255, ZGL_FX_BLEND);
  EXPECT_TRUE(Near(Pixel(120, 94), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(120, 126), 0x0000FF));
  EXPECT_TRUE(Near(Pixel(104, 110), 0x000000));  // no longer as wide
  // Half opacity over black, with and without the blending flag.
  core::Clear();
  // Red at opacity 128 over black gives about 128, or 0x80, and the tolerance of 3 allows for
  // rounding. Without the blending flag the opacity is ignored and the red stays full.
  ssprite2d_Draw(t, 0, 0, 40, 20, 0, 128, ZGL_FX_BLEND);
  asprite2d_Draw(t, 0, 40, 40, 20, 0, 1, 128, ZGL_FX_BLEND);
  ssprite2d_Draw(t, 0, 80, 40, 20, 0, 128, 0);
  EXPECT_TRUE(Near(Pixel(5, 10), 0x800000, 3));
  EXPECT_TRUE(Near(Pixel(5, 50), 0x800000, 3));
  EXPECT_TRUE(Near(Pixel(5, 90), 0xFF0000));
}

TEST_F(ZenGLTest, RectanglesFilledOrOutlined) {
  pr2d_Rect(10, 10, 20, 20, 0x00FF00, 255, ZGL_PR2D_FILL);
  pr2d_Rect(50, 10, 20, 20, 0xFF0000, 255, 0);
  // White at opacity 155 over black gives 155, which is 0x9B in each channel.
  pr2d_Rect(90, 10, 20, 20, 0xFFFFFF, 155, ZGL_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(20, 20), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(50, 20), 0xFF0000));  // outline
  // The outline lies inside the given size: 20 pixels from x = 50 end at column 69.
  EXPECT_TRUE(Near(Pixel(69, 20), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(60, 20), 0x000000));  // hollow
  EXPECT_TRUE(Near(Pixel(100, 20), 0x9B9B9B, 3));
}

TEST_F(ZenGLTest, TileMapDrawsFramesColumnByColumnAndSkipsEmptyTiles) {
  zglPTexture t = LoadSheet();
  // 3 columns x 2 rows; tiles[i * 2 + j] is column i, row j.
  std::int32_t cells[6] = {1, 2, 3, 0, 6, 99};
  zglTTiles2D tiles{3, 2, 10, 12, cells};
  tiles2d_Draw(t, 50, 60, &tiles);
  struct Case {
    int i, j;
    std::uint32_t colour;
  };
  const Case cases[] = {{0, 0, kFrameColours[0]}, {0, 1, kFrameColours[1]},
                        {1, 0, kFrameColours[2]}, {1, 1, 0},
                        {2, 0, kFrameColours[5]}, {2, 1, 0}};
  // Samples the middle of a 10 x 12 tile: column 2, row 0 is read at (55 + 20, 66), where frame 6
  // was drawn.
  for (const Case& c : cases)
    EXPECT_TRUE(Near(Pixel(55 + 10 * c.i, 66 + 12 * c.j), c.colour)) << c.i << "," << c.j;
  EXPECT_TRUE(Near(Pixel(85, 66), 0));  // nothing past the last column
}

TEST_F(ZenGLTest, CameraRecordIsFollowedAtEveryDraw) {
  zglTCamera2D camera{50, 0, 0, 1, 1};
  cam2d_Set(&camera);
  // World x 60 less the camera's 50 puts the rectangle at 10 to 20 on screen.
  pr2d_Rect(60, 20, 10, 10, 0xFFFFFF, 255, ZGL_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(15, 25), 0xFFFFFF));
  // The game moves its camera by writing the record only.
  camera.x = 100;
  core::Clear();
  // Inside a batch the camera has to be followed as well. With x = 100 the rectangle lands at 10
  // again and the tile at 140 - 100 = 40.
  batch2d_Begin();
  pr2d_Rect(110, 20, 10, 10, 0xFFFFFF, 255, ZGL_PR2D_FILL);
  zglPTexture t = LoadSheet();
  zglTTiles2D tiles{1, 1, 10, 10, new std::int32_t[1]{2}};
  tiles2d_Draw(t, 140, 20, &tiles);
  batch2d_End();
  delete[] tiles.tiles;
  EXPECT_TRUE(Near(Pixel(15, 25), 0xFFFFFF));
  EXPECT_TRUE(Near(Pixel(45, 25), kFrameColours[1]));
  // Zoom acts about the window's centre.
  camera = {0, 0, 0, 2, 2};
  core::Clear();
  // The centre of the 320 x 240 window is (160, 120), so this corner stays put while the 10 x 10
  // square grows to 20 x 20. Pixel (178, 138) is covered only when zoomed.
  pr2d_Rect(160, 120, 10, 10, 0xFFFFFF, 255, ZGL_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(178, 138), 0xFFFFFF));
  // Without a camera, world and window coordinates are the same again.
  cam2d_Set(nullptr);
  core::Clear();
  pr2d_Rect(60, 20, 10, 10, 0xFFFFFF, 255, ZGL_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(65, 25), 0xFFFFFF));
}

TEST_F(ZenGLTest, ClippingNeverHidesWhatIsPartlyOnScreen) {
  zgl_Enable(ZGL_CLIP_INVISIBLE);
  zglPTexture t = LoadSheet();
  // Shifts everything 200 to the left, so the test that hides sprites has to work in screen
  // coordinates, not in those passed to the draw calls.
  zglTCamera2D camera{200, 0, 0, 1, 1};
  cam2d_Set(&camera);
  // Hanging over the left edge; beyond the right edge until turned across it; a rectangle
  // reaching in from the left.
  asprite2d_Draw(t, 180, 100, 40, 40, 0, 3, 255, ZGL_FX_BLEND);
  // On screen this strip spans x 337 to 343, beyond the 320 wide window. Turned 90 degrees about
  // (340, 100) it spans 290 to 390 and crosses the edge, so a clip test that ignored the angle
  // would lose it.
  asprite2d_Draw(t, 200 + 337, 50, 6, 100, 90, 2, 255, ZGL_FX_BLEND);
  // Spans -50 to 10 on screen: its origin is far outside, yet ten columns must show.
  pr2d_Rect(150, 200, 60, 10, 0x00FF00, 255, ZGL_PR2D_FILL);
  EXPECT_TRUE(Near(Pixel(5, 120), kFrameColours[2]));
  EXPECT_TRUE(Near(Pixel(310, 100), kFrameColours[1]));
  EXPECT_TRUE(Near(Pixel(5, 205), 0x00FF00));
}

// --- Text ---------------------------------------------------------------------------

class TextTest : public ZenGLTest {
 protected:
  // Follows the order the game has to use: the description gives the record, then the page texture
  // is put into it. The last check stops the tests here if the picture failed to load, since text
  // without a page draws nothing.
  void SetUp() override {
    ZenGLTest::SetUp();
    const std::string data = ZENGL_SAMPLE_DATA;
    font = font_LoadFromFile((data + "/font.zfi").c_str());
    ASSERT_NE(font, nullptr);
    font->pages[0] = tex_LoadFromFile((data + "/font.png").c_str(), ZGL_TEX_NO_COLORKEY, 0x2112);
    ASSERT_NE(font->pages[0]->id, 0u);
  }
  zglPFont font = nullptr;
};

TEST_F(TextTest, WidthsFollowTheDescriptionAndTheLetterStep) {
  EXPECT_GT(font->height, 10);
  // Nine letters have eight gaps, so a step of 1 adds 8 below. No step is counted after the last
  // letter.
  float w = text_GetWidth(font, "Anonymous", 0);
  EXPECT_GT(w, 60);
  // A step of one adds a pixel between letters: the game's name widths rely on it.
  EXPECT_FLOAT_EQ(text_GetWidth(font, "Anonymous", 1), w + 8);
  EXPECT_FLOAT_EQ(text_GetWidth(font, "", 0), 0);
  EXPECT_FLOAT_EQ(text_GetWidth(font, "ab\nAnonymous", 0), w);  // the widest line
  EXPECT_FLOAT_EQ(text_GetWidth(nullptr, "x", 0), 0);
}

TEST_F(TextTest, TextDrawsInItsColourAndOpacity) {
  text_DrawEx(font, 10, 10, 2, 0, "HH", 255, 0x00FF00, 0);
  text_DrawEx(font, 10, 80, 2, 0, "HH", 100, 0x00FF00, 0);
  text_Draw(font, 10, 150, "HH", 0);
  auto px = Frame();
  // Highest value of one colour channel in rows y0 to y1 - 1, first 120 columns. `channel` is a
  // bit shift: 16 for red, 8 for green. Taking the maximum means the test need not know where a
  // glyph's solid pixels lie.
  auto brightest = [&](int y0, int y1, int channel) {
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 120; ++x)
        best = std::max(best, static_cast<int>((px[y * 320 + x] >> channel) & 0xFF));
    return best;
  };
  EXPECT_GT(brightest(10, 70, 8), 240);
  EXPECT_EQ(brightest(10, 70, 16), 0);  // no red in green text
  // Opacity 100 over black should bring full green down to about 100. The bounds leave room for
  // scaling of the glyphs.
  int faded = brightest(80, 140, 8);
  EXPECT_GT(faded, 80);
  EXPECT_LT(faded, 120);
  EXPECT_GT(brightest(150, 190, 16), 240);  // text_Draw: white
}

TEST_F(TextTest, BoxAlignmentPlacesEachLineAsComputed) {
  // Each box text must land exactly where the same lines drawn at their computed points do.
  struct Case {
    const char* text;
    std::uint32_t flags;
    // The expected breaks are written out by hand, so the comparison covers splitting and wrapping
    // as well as alignment.
    std::vector<std::string> lines;
  };
  const zglTRect box{40, 30, 150, 120};
  // With a scale other than 1 and a step other than 0, a step left unscaled in just one of
  // measuring and drawing would shift the lines and fail the comparison.
  const float scale = 0.8f, step = 1;
  const Case cases[] = {
      {"Continue", 0x22, {"Continue"}},
      {"New\ngame", 0x22, {"New", "game"}},
      {"New\r\ngame", 0x00, {"New", "game"}},
      {"Exit", ZGL_TEXT_HALIGN_RIGHT | ZGL_TEXT_VALIGN_BOTTOM, {"Exit"}},
      // Too wide for the box: broken at the spaces.
      {"a long caption wraps", 0x22, {"a long caption", "wraps"}},
  };
  for (const Case& c : cases) {
    core::Clear();
    text_DrawInRectEx(font, &box, scale, step, c.text, 255, 0xFFFFFF, c.flags);
    auto boxed = Frame();
    core::Clear();
    float line_h = static_cast<float>(font->height) * scale;
    // Vertical alignment moves the block of lines as a whole, so its offset is worked out once,
    // before the loop. Horizontal alignment depends on the width of the single line.
    float block = line_h * static_cast<float>(c.lines.size());
    float y = box.y;
    if (c.flags & ZGL_TEXT_VALIGN_CENTER) y += (box.h - block) / 2;
    if (c.flags & ZGL_TEXT_VALIGN_BOTTOM) y += box.h - block;
    for (const std::string& line : c.lines) {
      // text_GetWidth measures at scale 1. A line that comes to 100 after scaling, centred in the
      // 150 wide box at x = 40, starts at 40 + 25 = 65.
      float w = text_GetWidth(font, line.c_str(), step) * scale;
      float x = box.x;
      if (c.flags & ZGL_TEXT_HALIGN_CENTER) x += (box.w - w) / 2;
      if (c.flags & ZGL_TEXT_HALIGN_RIGHT) x += box.w - w;
      // Flags are 0 here, so the line starts exactly at the computed point and the code under test
      // does no alignment.
      text_DrawEx(font, x, y, scale, step, line.c_str(), 255, 0xFFFFFF, 0);
      y += line_h;
    }
    auto expected = Frame();
    EXPECT_TRUE(boxed == expected) << c.text;
    // ...and is not simply nothing.
    EXPECT_NE(std::count(boxed.begin(), boxed.end(), 0xFF000000u), static_cast<long>(boxed.size()))
        << c.text;
  }
  // The point forms align on the point.
  core::Clear();
  text_DrawEx(font, 160, 120, 1, 0, "Mid", 255, 0xFFFFFF,
              ZGL_TEXT_HALIGN_CENTER | ZGL_TEXT_VALIGN_CENTER);
  auto centred = Frame();
  core::Clear();
  float w = text_GetWidth(font, "Mid", 0);
  // A point acts as a box without size, so centring on (160, 120) means starting half the text's
  // width to the left and half its height above.
  text_DrawEx(font, 160 - w / 2, 120 - static_cast<float>(font->height) / 2, 1, 0, "Mid", 255,
              0xFFFFFF, 0);
  EXPECT_TRUE(centred == Frame());
}

TEST_F(TextTest, AFontWithoutItsPageOrDescriptionDrawsNothing) {
  zglPFont missing = font_LoadFromFile("no\\such.zfi");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->height, 0);
  ASSERT_TRUE(common::WriteFileAtomic("bad.zfi", "MFFONT 1\nglyph 65 x\n"));
  zglPFont bad = font_LoadFromFile("bad.zfi");
  // Comes from the same file as `font` but is a record of its own, so its page stays null although
  // the other font has one.
  zglPFont pageless = font_LoadFromFile(ZENGL_SAMPLE_DATA "/font.zfi");
  for (zglPFont f : {missing, bad, pageless}) {
    text_Draw(f, 10, 10, "Hello", 0);
    zglTRect r{0, 0, 100, 50};
    text_DrawInRectEx(f, &r, 1, 0, "Hello", 255, 0xFFFFFF, 0x22);
  }
  text_Draw(font, 10, 10, nullptr, 0);
  text_DrawInRectEx(font, nullptr, 1, 0, "x", 255, 0xFFFFFF, 0x22);
  auto px = Frame();
  // Each pixel must still be opaque black, which covers the three fonts as well as the null text
  // and the null box.
  EXPECT_EQ(std::count(px.begin(), px.end(), 0xFF000000u), static_cast<long>(px.size()));
  // The width comes from the description alone.
  EXPECT_FLOAT_EQ(text_GetWidth(pageless, "Hello", 0), text_GetWidth(font, "Hello", 0));
  EXPECT_FLOAT_EQ(text_GetWidth(missing, "Hello", 0), 0);
}

// --- Collisions and angles ----------------------------------------------------------

TEST(ZenGLCollision, EdgesCountTheSameWayEverywhere) {
  // Covers x from 24 up to but not including 48, and y from 120 up to but not including 144.
  // Neighbouring cells therefore share no point.
  const zglTRect cell{24, 120, 24, 24};
  struct Case {
    zglTRect r;
    bool overlap, inside;
  };
  const Case cases[] = {
      {{25, 121, 22, 22}, true, true},    // the train standing on the cell
      {{24, 120, 24, 24}, true, true},    // the cell itself
      {{48, 120, 24, 24}, false, false},  // the next cell: touching is no overlap
      {{47.9f, 121, 22, 22}, true, false}, {{10, 100, 100, 100}, true, false},  // covering it
      {{100, 300, 5, 5}, false, false},
  };
  for (const Case& c : cases) {
    // Overlap is asked both ways round because the order of the two rectangles must not matter.
    // For "inside" it does: the first one is the one contained.
    EXPECT_EQ(col2d_Rect(&c.r, &cell), c.overlap) << c.r.x << "," << c.r.y;
    EXPECT_EQ(col2d_Rect(&cell, &c.r), c.overlap) << c.r.x << "," << c.r.y;
    EXPECT_EQ(col2d_RectInRect(&c.r, &cell), c.inside) << c.r.x << "," << c.r.y;
  }
  // A point on the border between two cells belongs to the right/lower one only.
  const std::tuple<float, float, bool> points[] = {{24, 120, true},
                                                   {47.99f, 143.99f, true},
                                                   {48, 130, false},
                                                   {30, 144, false},
                                                   {23.9f, 130, false}};
  for (auto [x, y, in] : points) EXPECT_EQ(col2d_PointInRect(x, y, &cell), in) << x << "," << y;
  const zglTCircle button{60, 426, 46};
  EXPECT_TRUE(col2d_PointInCircle(60, 426, &button));
  EXPECT_TRUE(col2d_PointInCircle(60 + 45.9f, 426, &button));
  // The rim itself is outside: a distance equal to the radius of 46 does not count.
  EXPECT_FALSE(col2d_PointInCircle(60 + 46, 426, &button));
  // Both offsets are below the radius, but 33 * 33 * 2 = 2178 is more than 46 * 46 = 2116. A check
  // by bounding box would wrongly accept it.
  EXPECT_FALSE(col2d_PointInCircle(60 + 33, 426 + 33, &button));  // beyond the rim diagonally
  EXPECT_FALSE(col2d_Rect(nullptr, &cell));
  EXPECT_FALSE(col2d_PointInRect(0, 0, nullptr));
  EXPECT_FALSE(col2d_PointInCircle(0, 0, nullptr));
}

TEST(ZenGLMath, WholeDegreeSineAndCosine) {
  // Quarter turns are exact, so a train heading straight never drifts sideways.
  const std::tuple<int, float, float> exact[] = {{0, 1, 0},    {90, 0, 1},   {180, -1, 0},
                                                 {270, 0, -1}, {360, 1, 0},  {-90, 0, -1},
                                                 {450, 0, 1},  {-360, 1, 0}, {720, 1, 0}};
  // The tuples hold angle, cosine, sine. Equality is exact on purpose; a value such as 6e-17 for
  // the cosine of 90 would fail.
  for (auto [a, c, s] : exact) {
    EXPECT_EQ(m_Cos(a), c) << a;
    EXPECT_EQ(m_Sin(a), s) << a;
  }
  // Steps of 7 visit 172 angles from -400 to 797. As 7 shares no factor with 360, no two of them
  // are the same direction, and both negative angles and those past a full turn are covered.
  for (int a = -400; a <= 800; a += 7) {
    double r = a * 3.14159265358979323846 / 180;
    EXPECT_NEAR(m_Cos(a), std::cos(r), 1e-6) << a;
    EXPECT_NEAR(m_Sin(a), std::sin(r), 1e-6) << a;
  }
  EXPECT_NEAR(m_Cos(1), 0.9998477f, 1e-6);
}

// --- Sound ---------------------------------------------------------------------------

void WriteTone(const char* path) {
  // A quarter of a second, 5512 samples after the integer division.
  const int rate = 22050, n = rate / 4;
  std::string wav = "RIFF";
  // WAV numbers are stored low byte first: 0x12345678 is written as 78 56 34 12.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&](std::uint16_t v) {
    wav += static_cast<char>(v);
    wav += static_cast<char>(v >> 8);
  };
  // The RIFF size leaves out the first eight bytes: 36 bytes of remaining headers plus two per
  // sample, here 36 + 11024 = 11060.
  put32(36 + n * 2);
  wav += "WAVEfmt ";
  // The format block: its length of 16, PCM, one channel, samples per second, bytes per second,
  // bytes per sample frame, bits per sample. The byte figures must agree with 16-bit mono.
  put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
  wav += "data";
  put32(n * 2);
  // A 440 Hz sine with peak 8000, well within 16 bits. The cast goes through the signed type first
  // so that negative samples keep their bit pattern.
  for (int i = 0; i < n; ++i)
    put16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
  // A failed ASSERT leaves only this helper; the calling test would carry on and fail at its own
  // checks.
  ASSERT_TRUE(common::WriteFileAtomic(path, wav));
}

TEST_F(ZenGLTest, SoundPlaysLoopingAndGoesSilentWithoutADevice) {
  WriteTone("music.wav");  // found whatever the letter case
  ASSERT_TRUE(snd_Init());
  zglPSound music = snd_LoadFromFile("Music.WAV", 8);
  ASSERT_NE(music, nullptr);
  EXPECT_NE(music->id, 0u);
  EXPECT_EQ(music->sourceCount, 8);
  EXPECT_GE(snd_Play(music, true, 0, 0, 0), 0);
  EXPECT_TRUE(core::SoundPlaying(music->id));
  zglPSound missing = snd_LoadFromFile("gone.ogg", 1);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->id, 0u);
  // -1 means that nothing was started, while a successful play gives 0 or more.
  EXPECT_EQ(snd_Play(missing, false, 0, 0, 0), -1);
  EXPECT_EQ(snd_Play(nullptr, false, 0, 0, 0), -1);

  // The device is closed first so that the next snd_Init has to open one under the new driver
  // name.
  core::AudioClose();
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  EXPECT_FALSE(snd_Init());
  // Loading without a device still gives a record, as for a missing file, and playing it is
  // refused in the same way.
  zglPSound silent = snd_LoadFromFile("music.wav", 8);
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->id, 0u);
  EXPECT_EQ(snd_Play(silent, true, 0, 0, 0), -1);
  // The hint holds for the whole process, so a driver that opens must be named again for the tests
  // that follow.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// --- The loop, timers and input ---------------------------------------------------------

// A little game on the engine: records what every update tick sees.
namespace game {

// What the input calls answered during one run of Update. Clicks, releases and key presses are
// edges, while `left_down` is the state of the button at that moment.
struct Tick {
  bool left_click = false, left_up = false, left_down = false, left_double = false;
  bool right_click = false, right_up = false;
  bool escape = false, enter_up = false, space = false;
  int x = 0, y = 0;
};
// Globals, because the engine takes plain procedures without arguments and so has no way to pass a
// context to them.
std::vector<Tick> ticks;
std::vector<std::string> events;
std::vector<std::string> typed;
bool clear_after_tick = true;
bool reading = false;

// Reads everything first and clears last. Clearing at the end means an edge is seen by one tick
// and then dropped; clearing at the start would lose what arrived between ticks.
void Update() {
  Tick t;
  t.left_click = mouse_Click(ZGL_M_BLEFT);
  t.left_up = mouse_Up(ZGL_M_BLEFT);
  t.left_down = mouse_Down(ZGL_M_BLEFT);
  t.left_double = mouse_DblClick(ZGL_M_BLEFT);
  t.right_click = mouse_Click(ZGL_M_BRIGHT);
  t.right_up = mouse_Up(ZGL_M_BRIGHT);
  t.escape = key_Press(ZGL_K_ESCAPE);
  t.enter_up = key_Up(ZGL_K_ENTER);
  t.space = key_Press(ZGL_K_SPACE);
  t.x = mouse_X();
  t.y = mouse_Y();
  ticks.push_back(t);
  // Copied into a string at once, because the engine keeps just the text it last handed out.
  // Reading goes on after this call, so it can be made in every tick.
  if (reading) typed.push_back(key_EndReadText());
  if (clear_after_tick) {
    key_ClearState();
    mouse_ClearState();
  }
}
// The different text reveals a timer that ran before the load event.
void OnLoad() {
  events.push_back(ticks.empty() ? "load" : "load after a tick");
}
// Repeated frames are recorded once, so the list shows the order of events and not the frame
// count. `back()` relies on the load event having come first.
void OnDraw() {
  if (events.back() != "draw") events.push_back("draw");
}
void OnExit() {
  events.push_back("exit");
}
void OnActivate(bool active) {
  events.push_back(active ? "active" : "inactive");
}

// The game's whole run. Timer, callbacks and screen options are set before zgl_Init, because that
// call holds the loop and returns only once the game has ended.
int Main() {
  ticks.clear();
  events.clear();
  typed.clear();
  clear_after_tick = true;
  reading = false;
  timer_Add(Update, 10);
  zgl_Reg(ZGL_EVENT_DRAW, reinterpret_cast<void*>(&OnDraw));
  zgl_Reg(ZGL_EVENT_EXIT, reinterpret_cast<void*>(&OnExit));
  zgl_Reg(ZGL_EVENT_LOAD, reinterpret_cast<void*>(&OnLoad));
  zgl_Reg(ZGL_EVENT_ACTIVATE, reinterpret_cast<void*>(&OnActivate));
  scr_SetOptions(640, 480, 32, 0, false, false);
  wnd_ShowCursor(true);
  // Autopause is on by default. The focus test counts on it being off from here, so that the game
  // keeps ticking when it loses focus.
  zgl_Disable(0x100);
  zgl_Init(0, 0);
  return 0;
}

// Counts over all ticks since the game started, so the numbers expected in a test add up from one
// step to the next.
template <typename F>
int Count(F f) {
  return static_cast<int>(std::count_if(ticks.begin(), ticks.end(), f));
}

}  // namespace game

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(session_.Start());
  }
  // A test may have ended the game itself, in which case there is nothing left to quit. The 0 is
  // what Main returns.
  void TearDown() override {
    if (session_.Running()) {
      EXPECT_EQ(session_.Quit(), 0);
    }
  }
  // Only queues the event, from within the game. The callers advance time afterwards so that the
  // loop gets to handle it.
  void Focus(bool gained) {
    session_.InGame([gained] {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&e);
    });
  }
  core::testing::RunDir dir_;
  core::testing::GameSession session_{game::Main};
};

TEST_F(LoopTest, EventsRunInOrderAndTheTimerTicksEveryTenMilliseconds) {
  EXPECT_EQ(game::events.front(), "load");
  // 1000 ms at one tick per 10 ms. The exact 100 also shows that starting the session used up no
  // ticks.
  session_.Advance(1000);
  EXPECT_EQ(static_cast<int>(game::ticks.size()), 100);
  EXPECT_EQ(core::GetScreenOptions().width, 640);
  EXPECT_EQ(game::events.back(), "draw");
  session_.InGame([] { zgl_Exit(); });
  EXPECT_TRUE(session_.WaitForExit(100));
  EXPECT_EQ(game::events.back(), "exit");
}

TEST_F(LoopTest, ClicksAndKeysAreSeenInExactlyOneTick) {
  session_.Advance(50);
  session_.Click(100, 200);
  session_.Advance(50);
  EXPECT_EQ(game::Count([](auto& t) { return t.left_click; }), 1);
  EXPECT_EQ(game::Count([](auto& t) { return t.left_up; }), 1);
  EXPECT_EQ(game::Count([](auto& t) { return t.left_double; }), 0);
  // At 10 ms per tick about five ticks see the button down; asking for three leaves some slack.
  EXPECT_GE(game::Count([](auto& t) { return t.left_down; }), 3);  // held 50 ms
  EXPECT_EQ(game::ticks.back().x, 100);
  EXPECT_EQ(game::ticks.back().y, 200);

  session_.Click(300, 200, core::MouseButton::kRight);
  EXPECT_EQ(game::Count([](auto& t) { return t.right_click; }), 1);
  EXPECT_EQ(game::Count([](auto& t) { return t.right_up; }), 1);
  // Still the one from the first click: the right button must not be reported as the left.
  EXPECT_EQ(game::Count([](auto& t) { return t.left_click; }), 1);

  session_.DoubleClick(50, 50);
  EXPECT_EQ(game::Count([](auto& t) { return t.left_double; }), 1);
  // One earlier click plus the two presses of the double click. The second press counts both as a
  // click and as the double click.
  EXPECT_EQ(game::Count([](auto& t) { return t.left_click; }), 3);

  // Escape, Space and Enter by PC scan code. The first two are checked on the press, Enter on the
  // release.
  session_.PressScan(0x01);
  session_.PressScan(0x39);
  session_.PressScan(0x1C);
  EXPECT_EQ(game::Count([](auto& t) { return t.escape; }), 1);
  EXPECT_EQ(game::Count([](auto& t) { return t.space; }), 1);
  EXPECT_EQ(game::Count([](auto& t) { return t.enter_up; }), 1);
}

TEST_F(LoopTest, EdgesHoldUntilTheGameClearsThem) {
  session_.InGame([] { game::clear_after_tick = false; });
  session_.Click(10, 10);
  session_.PressScan(0x01);
  session_.Advance(100);
  int with_click = game::Count([](auto& t) { return t.left_click; });
  // The last advance alone gives ten ticks; the rest come from the time that passes during the
  // click and the key press.
  EXPECT_GE(with_click, 15);  // every tick since the click
  EXPECT_TRUE(game::ticks.back().escape);
  // Runs between ticks: the click is gone before the next Update, while Escape is seen once more
  // and then cleared there.
  session_.InGame([] {
    mouse_ClearState();
    game::clear_after_tick = true;
  });
  session_.Advance(100);
  EXPECT_FALSE(game::ticks.back().left_click);
  EXPECT_FALSE(game::ticks.back().escape);
  // Clearing the mouse leaves the keys: only the update's own clear took the Escape.
  EXPECT_EQ(game::Count([](auto& t) { return t.left_click; }), with_click);
}

TEST_F(LoopTest, NameEntryKeepsReadingAndCountsCharacters) {
  session_.InGame([] {
    key_BeginReadText("", 10);
    game::reading = true;
  });
  session_.Type("Ivan");
  EXPECT_EQ(game::typed.back(), "Ivan");
  // The typed text would come to 17 characters; what goes past the limit is dropped and the start
  // is kept.
  session_.Type(" the Terrible");
  EXPECT_EQ(game::typed.back(), "Ivan the T");  // ten characters at most
  session_.PressScan(0x0E);                     // Backspace
  // Backspace left nine characters, so one more fits. The Cyrillic letter takes two bytes in UTF-8
  // but counts as one character.
  session_.Type("Иван");
  // Typed letters reach the game in its own code page.
  EXPECT_EQ(game::typed.back(), "Ivan the \xC8");
  // Starting again replaces the earlier entry. The initial "Ab" counts towards the limit of 3, so
  // "c" fits and "d" does not.
  session_.InGame([] { key_BeginReadText("Ab", 3); });
  session_.Type("cd");
  EXPECT_EQ(game::typed.back(), "Abc");
}

TEST_F(LoopTest, TimersStandStillWhileUnfocusedOnlyWithAutopause) {
  // The game switched autopause off: it keeps ticking and hears of the focus.
  Focus(false);
  // Gives the loop time to handle the focus event before ticks are counted.
  session_.Advance(100);
  EXPECT_EQ(std::count(game::events.begin(), game::events.end(), "inactive"), 1);
  std::size_t before = game::ticks.size();
  session_.Advance(100);
  EXPECT_EQ(game::ticks.size(), before + 10);
  Focus(true);
  session_.InGame([] { zgl_Enable(ZGL_APP_AUTOPAUSE); });
  Focus(false);
  // Ticks may still come until the loss of focus is handled, so the count is taken after this
  // pause and must then stand still.
  session_.Advance(30);
  before = game::ticks.size();
  session_.Advance(200);
  EXPECT_EQ(game::ticks.size(), before);
  Focus(true);
  session_.Advance(100);
  // Ten ticks fit into 100 ms, but one may be missed while the return of the focus is being
  // handled.
  EXPECT_GE(game::ticks.size(), before + 9);
  EXPECT_EQ(std::count(game::events.begin(), game::events.end(), "active"), 2);
}

}  // namespace
