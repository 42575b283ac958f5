// SPDX-License-Identifier: GPL-3.0-or-later
// The add-ons through their own calls, drawn headless and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "../samples/scene.h"
#include "core/core.h"
#include "gl/immediate.h"
#include "golden.h"
#include "qel/qel.h"
#include "test_util.h"

namespace {

using core_test::Near;

constexpr std::uint32_t kFrameColours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                            0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x808080};

class QelTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    qel::Reset();
  }
  void TearDown() override {
    qel::Reset();
    CoreTest::TearDown();
  }

  QelTexture Solid(std::uint32_t argb, int w = 8, int h = 8) {
    QelTexture t;
    Texture_Add(t, core_test::MakeTexture(w, h, [argb](int, int) { return argb; }),
                static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    return t;
  }

  // 64 x 32: a 4 x 2 sheet of 16 x 16 frames in kFrameColours.
  QelTexture Sheet() {
    QelTexture t;
    Texture_Add(t,
                core_test::MakeTexture(64, 32,
                                       [](int x, int y) {
                                         return 0xFF000000u | kFrameColours[(y / 16) * 4 + x / 16];
                                       }),
                64, 32);
    Pattern_Set(t.pattern, 4, 2);
    return t;
  }

  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    float cx() const { return (x0 + x1) / 2.0f; }
    float cy() const { return (y0 + y1) / 2.0f; }
  };
  // Bounding box of the pixels that are not black.
  Box Lit() {
    int w = 0, h = 0;
    auto p = core::ReadPixels(&w, &h);
    Box b;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (p[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
  }
};

TEST(Int2RGB, SplitsRedGreenBlue) {
  struct Case {
    std::int32_t colour;
    QelRGB rgb;
  };
  const Case cases[] = {{0, {0, 0, 0}},
                        {0xFF0000, {255, 0, 0}},
                        {0x00FF00, {0, 255, 0}},
                        {0x0000FF, {0, 0, 255}},
                        {0x123456, {0x12, 0x34, 0x56}},
                        {-1, {255, 255, 255}}};  // the top byte plays no part
  for (const Case& c : cases) {
    QelRGB got = Int2RGB(c.colour);
    EXPECT_EQ(got.r, c.rgb.r) << std::hex << c.colour;
    EXPECT_EQ(got.g, c.rgb.g) << std::hex << c.colour;
    EXPECT_EQ(got.b, c.rgb.b) << std::hex << c.colour;
  }
}

TEST_F(QelTest, SpriteIsCentredAndScaledByItsLastArgument) {
  QelTexture t = Solid(0xFFFFFFFF);
  // Scale 0.5 draws it at its size; 1.0 doubles it about the same centre.
  static constexpr struct {
    float scale;
    int x0, x1, y0, y1;
  } kScales[] = {{0.5f, 80, 119, 70, 89}, {1.0f, 60, 139, 60, 99}};
  for (const auto& c : kScales) {
    core::Clear();
    Draw2D_Sprite(t, 100, 80, 40, 20, 0, 0, 1, c.scale);
    const Box b = Lit();
    EXPECT_EQ(b.x0, c.x0) << "scale " << c.scale;
    EXPECT_EQ(b.x1, c.x1) << "scale " << c.scale;
    EXPECT_EQ(b.y0, c.y0) << "scale " << c.scale;
    EXPECT_EQ(b.y1, c.y1) << "scale " << c.scale;
  }
  // Turned a quarter, the wide sprite stands upright.
  core::Clear();
  Draw2D_Sprite(t, 100, 80, 40, 20, 90, 0, 1, 0.5f);
  const Box b = Lit();
  EXPECT_NEAR(b.x1 - b.x0, 19, 1);
  EXPECT_NEAR(b.y1 - b.y0, 39, 1);
  // Opacity.
  core::Clear();
  Draw2D_Sprite(t, 100, 80, 40, 20, 0, 0, 0.5f, 0.5f);
  EXPECT_TRUE(Near(Pixel(100, 80), 0x808080, 3));
}

TEST_F(QelTest, FramesCountFromOneRowByRow) {
  QelTexture t = Sheet();
  for (int frame = 1; frame <= 8; ++frame) {
    core::Clear();
    Draw2D_Sprite(t, 50, 50, 20, 20, 0, frame, 1, 0.5f);
    EXPECT_TRUE(Near(Pixel(50, 50), kFrameColours[frame - 1])) << "frame " << frame;
    EXPECT_TRUE(Near(Pixel(42, 42), kFrameColours[frame - 1])) << "frame " << frame;
  }
  // Frame 0 is the whole sheet: its left half shows frames 1 and 5.
  core::Clear();
  Draw2D_Sprite(t, 100, 100, 128, 64, 0, 0, 1, 0.5f);
  EXPECT_TRUE(Near(Pixel(40, 70), kFrameColours[0]));
  EXPECT_TRUE(Near(Pixel(40, 130), kFrameColours[4]));
  EXPECT_TRUE(Near(Pixel(160, 130), kFrameColours[7]));
  // Beyond the grid: nothing.
  core::Clear();
  Draw2D_Sprite(t, 50, 50, 20, 20, 0, 9, 1, 0.5f);
  EXPECT_TRUE(Lit().empty());
  // A texture without a grid is one frame.
  QelTexture plain = Solid(0xFF00FF00);
  Draw2D_ESprite(plain, 1, 5);
  EXPECT_TRUE(Near(Pixel(2, 2), 0x00FF00));
  Draw2D_Sprite(plain, 50, 50, 20, 20, 0, 2, 1, 0.5f);
  EXPECT_TRUE(Near(Pixel(50, 50), 0x000000));
}

TEST_F(QelTest, EdgeSpriteSitsOnTheDrawingOriginInTheCurrentColour) {
  QelTexture t = Solid(0xFFFFFFFF);
  gl::PushMatrix();
  gl::Translatef(150 + 16, 90 + 16, 0);  // the pointer's way: top-left corner at (150, 90)
  Draw2D_ESprite(t, 0, 16);
  gl::PopMatrix();
  Box b = Lit();
  EXPECT_EQ(b.x0, 150);
  EXPECT_EQ(b.y0, 90);
  EXPECT_EQ(b.x1, 181);
  EXPECT_EQ(b.y1, 121);
  // The current colour tints it (a digit in blue), the add-on tint multiplies in.
  core::Clear();
  gl::Color4f(0, 0, 1, 1);
  Draw2D_ESprite(t, 0, 10);
  EXPECT_TRUE(Near(Pixel(0, 0), 0x0000FF));
  gl::Color4f(1, 1, 1, 1);
  Color_Use(255, 128, 0);
  Draw2D_Sprite(t, 100, 100, 10, 10, 0, 0, 1, 0.5f);
  EXPECT_TRUE(Near(Pixel(100, 100), 0xFF8000));
  Color_Clear();
  Draw2D_Sprite(t, 200, 100, 10, 10, 0, 0, 1, 0.5f);
  EXPECT_TRUE(Near(Pixel(200, 100), 0xFFFFFF));
  // A see-through cover: the current colour's alpha.
  core::Clear();
  gl::Color4f(1, 1, 1, 0.5f);
  Draw2D_ESprite(t, 0, 10);
  EXPECT_TRUE(Near(Pixel(0, 0), 0x808080, 3));
}

TEST_F(QelTest, SkyDriftsRightAndWrapsRound) {
  // One cloud over an area the size of the window: 320 * 0.01 = 3.2 pixels per step.
  QelTexture t = Solid(0xFFFFFFFF);
  std::uint8_t sky = Sky_Add(t, 1, 255, 40, 20, 320, 240, 0.01f);
  ASSERT_NE(sky, 0);
  Sky_Draw(sky);
  Box start = Lit();
  ASSERT_FALSE(start.empty());
  const int width = start.x1 - start.x0 + 1;
  // Find a step count that keeps the whole cloud inside the window after 10 steps.
  for (int i = 0; i < 10; ++i) Sky_Work(sky);
  core::Clear();
  Sky_Draw(sky);
  Box moved = Lit();
  if (start.x1 + 32 < 320) {
    EXPECT_NEAR(moved.cx() - start.cx(), 32, 1.5);
    EXPECT_EQ(moved.x1 - moved.x0 + 1, width);
  }
  EXPECT_EQ(moved.y0, start.y0);  // the drift is horizontal
  // Somewhere in the next full turn the cloud straddles the right edge: it shows on both
  // sides at once. After the whole turn (100 steps) it is back where it was.
  bool straddled = false;
  for (int i = 0; i < 90; ++i) {
    Sky_Work(sky);
    core::Clear();
    Sky_Draw(sky);
    straddled = straddled || (Pixel(0, static_cast<int>(start.cy())) & 0xFFFFFF &&
                              Pixel(319, static_cast<int>(start.cy())) & 0xFFFFFF);
  }
  EXPECT_TRUE(straddled);
  core::Clear();
  Sky_Draw(sky);
  Box back = Lit();
  EXPECT_NEAR(back.cx(), start.cx(), 1);
  // Invalid handles do nothing.
  Sky_Work(0);
  Sky_Work(200);
  Sky_Draw(200);
}

TEST_F(QelTest, SkyAreaRepeatsOverALargerWindow) {
  QelTexture t = Solid(0xFFFFFFFF);
  std::uint8_t sky = Sky_Add(t, 1, 255, 20, 10, 160, 120, 0);
  Sky_Draw(sky);
  int w = 0, h = 0;
  auto p = core::ReadPixels(&w, &h);
  auto at = [&](int x, int y) { return p[static_cast<std::size_t>(y) * w + x]; };
  // The window shows the area four times over: every pixel equals its copies.
  int lit = 0, differ = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      if (at(x, y) & 0xFFFFFF) ++lit;
      if (at(x, y) != at(x + 160, y) || at(x, y) != at(x, y + 120) ||
          at(x, y) != at(x + 160, y + 120)) {
        ++differ;
      }
    }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(differ, 0);
}

TEST_F(QelTest, BurstsAppearWhereAddedLessTheCameraAndEnd) {
  QelTexture t = Solid(0xFFFFFFFF);
  Expl_Add(t, 100, 80, 40, 0, 0, 0, 0);
  Expl_Draw(0);
  EXPECT_TRUE(Near(Pixel(100, 80), 0xFFFFFF));
  Box b = Lit();
  EXPECT_NEAR(b.cx(), 100, 2);
  EXPECT_NEAR(b.cy(), 80, 2);
  // Scrolled: the burst moves with the field.
  core::Clear();
  Camera_Set(30, 20);
  Expl_Draw(0);
  EXPECT_TRUE(Near(Pixel(70, 60), 0xFFFFFF));
  EXPECT_TRUE(Near(Pixel(100, 80), 0x000000));
  // Another group's call does not draw it.
  core::Clear();
  Expl_Draw(1);
  EXPECT_TRUE(Lit().empty());
  // It ends within two thirds of a second of steps, and then nothing is drawn.
  int steps = 0;
  while (qel::BurstCount() > 0 && steps < 200) {
    Expl_Work();
    ++steps;
  }
  EXPECT_EQ(qel::BurstCount(), 0);
  EXPECT_GT(steps, 20);
  EXPECT_LT(steps, 62);
  core::Clear();
  Expl_Draw(0);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(QelTest, BurstColoursAddOntoTheBackground) {
  QelTexture t = Solid(0xFFFFFFFF);
  core::FillRect(0, 0, 320, 240, core::Color::Rgb(0x640000));
  Expl_Add(t, 60, 60, 30, 0, 0, 255, 0);   // blue burst over dark red
  Expl_Add(t, 200, 60, 30, 0, 255, 0, 0);  // green
  Expl_Add(t, 200, 160, 30, 0, 0, 0, 0);   // no colour: the texture's own (white)
  Expl_Draw(0);
  EXPECT_TRUE(Near(Pixel(60, 60), 0x6400FF));
  EXPECT_TRUE(Near(Pixel(200, 60), 0x64FF00));
  EXPECT_TRUE(Near(Pixel(200, 160), 0xFFFFFF));
  EXPECT_EQ(core::CurrentBlend(), core::Blend::kAlpha);  // restored after drawing
  // The tint for sprites leaves bursts alone.
  core::Clear();
  Color_Use(255, 0, 0);
  Expl_Draw(0);
  EXPECT_TRUE(Near(Pixel(60, 60), 0x0000FF));
  Color_Clear();
}

TEST_F(QelTest, LargerBurstsLastLonger) {
  QelTexture t = Solid(0xFFFFFFFF);
  Expl_Add(t, 50, 50, 16, 0, 0, 0, 0);
  Expl_Add(t, 150, 50, 240, 0, 0, 0, 1);
  int small_end = -1;
  for (int step = 1; step <= 200 && qel::BurstCount() > 0; ++step) {
    Expl_Work();
    if (qel::BurstCount() == 1 && small_end < 0) {
      small_end = step;
      core::Clear();
      Expl_Draw(1);  // the survivor is the large one
      EXPECT_FALSE(Lit().empty());
    }
  }
  EXPECT_GT(small_end, 0);
  EXPECT_EQ(qel::BurstCount(), 0);
}

TEST_F(QelTest, ColouredBurstIsAFireworkShellThatOpensAndLingers) {
  QelTexture t = Solid(0xFFFFFFFF);
  Expl_Add(t, 160, 120, 128, 255, 0, 0, 1);
  for (int i = 0; i < 60; ++i) Expl_Work();
  Expl_Draw(1);
  // Well after half a second the sparks have opened to about the burst's size, and every
  // lit pixel is in the burst's colour.
  Box b = Lit();
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.x1 - b.x0, 110);
  EXPECT_GT(b.y1 - b.y0, 110);
  EXPECT_NEAR(b.cx(), 160, 12);
  int w = 0, h = 0;
  for (std::uint32_t p : core::ReadPixels(&w, &h)) {
    if (p & 0xFFFFFF) {
      ASSERT_EQ(p & 0x00FFFF, 0u);
    }
  }
  // It lingers for more than a second and a half of steps, then is gone.
  int steps = 60;
  while (qel::BurstCount() > 0 && steps < 400) {
    Expl_Work();
    ++steps;
  }
  EXPECT_GT(steps, 130);
  EXPECT_LT(steps, 200);
}

TEST(QelScene, SampleMatchesItsSavedPicture) {
  core::SetHeadless(true);
  core::SetScreenOptions({qel_sample::kWidth, qel_sample::kHeight});
  ASSERT_TRUE(core::Open());
  qel_sample::PrepareScene();
  core::SetClearColor(0);
  core::Clear();
  qel_sample::DrawScene();
  int w = 0, h = 0;
  auto pixels = core::ReadPixels(&w, &h);
  core::Close();
  qel::Reset();
  EXPECT_TRUE(layer_test::MatchesGolden(MF_QEL_TEST_DATA "/qel_scene.png", w, h, pixels));
}

}  // namespace
