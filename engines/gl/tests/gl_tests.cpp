// SPDX-License-Identifier: GPL-3.0-or-later
// The gl facade through its own calls, drawn headless and read back.
#include <gtest/gtest.h>

#include "../samples/scene.h"
#include "core/core.h"
#include "gl/immediate.h"
#include "golden.h"
#include "test_util.h"

namespace {

using core_test::Near;

class GlTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The facade's state is static and outlives a test, so a texture or line width set by an
    // earlier test would otherwise carry over.
    gl::ResetState();
  }
};

// Sets the current colour as a side effect, and it stays set for whatever the test draws next.
void Rect(float x1, float y1, float x2, float y2, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  gl::Color3ub(r, g, b);
  gl::Rectf(x1, y1, x2, y2);
}

TEST_F(GlTest, MatrixStackPlacesAndRestores) {
  gl::PushMatrix();
  gl::Translatef(50, 40, 0);
  Rect(0, 0, 10, 10, 255, 0, 0);  // lands at (50, 40)
  gl::PushMatrix();
  gl::Translatef(100, 0, 0);
  Rect(0, 0, 10, 10, 0, 0, 255);  // (150, 40): translations add up
  gl::PopMatrix();
  // The inner offset of 100 is gone but the outer (50, 40) still applies, so local y 20 lands on
  // row 60.
  Rect(0, 20, 10, 30, 255, 255, 0);  // back to the outer level: (50, 60)
  gl::PopMatrix();
  Rect(0, 0, 10, 10, 0, 255, 0);  // untranslated
  EXPECT_TRUE(Near(Pixel(55, 45), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(155, 45), 0x0000FF));
  EXPECT_TRUE(Near(Pixel(55, 65), 0xFFFF00));
  EXPECT_TRUE(Near(Pixel(5, 5), 0x00FF00));
  // This pixel would be lit if the inner level counted the outer offset twice: 50 + 50 + 100 =
  // 200.
  EXPECT_TRUE(Near(Pixel(205, 45), 0x000000));
  // A rectangle given by its corners in either order.
  Rect(30, 130, 10, 110, 255, 0, 255);
  EXPECT_TRUE(Near(Pixel(20, 120), 0xFF00FF));
}

TEST_F(GlTest, LinesTakeColourAndWidth) {
  struct Case {
    float width;
    int y;  // a row beside the line's own
    bool lit;
  };
  // The line runs along row 50. Width 1 must leave row 51 dark, width 3 must reach 51 but not 53,
  // and width 5 must reach 52.
  const Case cases[] = {{1, 51, false}, {3, 51, true}, {3, 53, false}, {5, 52, true}};
  for (const Case& c : cases) {
    // Each case starts from a cleared target, so a lit row can only come from its own line.
    core::Clear();
    gl::Color3ub(255, 64, 0);
    gl::LineWidth(c.width);
    gl::Begin(gl::LINES);
    gl::Vertex2f(10, 50);
    gl::Vertex2f(200, 50);
    gl::End();
    EXPECT_TRUE(Near(Pixel(100, 50), 0xFF4000)) << "width " << c.width;
    EXPECT_EQ(Near(Pixel(100, c.y), 0xFF4000), c.lit) << "width " << c.width << " row " << c.y;
    // The line ends at x = 200, so x = 220 must stay dark at every width.
    EXPECT_TRUE(Near(Pixel(220, 50), 0x000000));
  }
  // A strip joins its points; a loop closes back to the first.
  core::Clear();
  // The last case left the width at 5, and the setting persists until changed.
  gl::LineWidth(1);
  gl::Color3ub(0, 255, 0);
  gl::Begin(gl::LINE_LOOP);
  gl::Vertex2f(20, 100);
  gl::Vertex2f(120, 100);
  gl::Vertex2f(120, 180);
  gl::End();
  EXPECT_TRUE(Near(Pixel(70, 100), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(120, 140), 0x00FF00));
  // The loop closes from (120, 180) to (20, 100), whose midpoint is (70, 140). No other side
  // passes there.
  EXPECT_TRUE(Near(Pixel(70, 140), 0x00FF00));  // the closing diagonal
}

TEST_F(GlTest, ColourTintsPlainAndTexturedQuads) {
  gl::Color4f(0, 0, 1, 1);
  gl_sample::Corners(gl::QUADS, 10, 10, 40, 40);
  EXPECT_TRUE(Near(Pixel(30, 30), 0x0000FF));

  auto white = core_test::MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  gl::BindTexture(gl::TEXTURE_2D, white);
  gl::Enable(gl::TEXTURE_2D);
  gl::Color3ub(0, 255, 0);
  gl_sample::TexturedQuad(100, 10, 40, 40, 0, 0, 1, 1);
  EXPECT_TRUE(Near(Pixel(120, 30), 0x00FF00));
  // Half alpha over black halves the colour.
  gl::Color4ub(255, 255, 255, 128);
  gl::Rectf(200, 10, 240, 50);
  EXPECT_TRUE(Near(Pixel(220, 30), 0x808080, 3));
}

TEST_F(GlTest, TexturedQuadMapsCornersAndSubRectangles) {
  // 2 x 2 texture: red, green / blue, yellow.
  auto tex = core_test::MakeTexture(2, 2, [](int x, int y) {
    const std::uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    return c[y * 2 + x];
  });
  gl::BindTexture(gl::TEXTURE_2D, tex);
  gl::Enable(gl::TEXTURE_2D);
  gl::Color3ub(255, 255, 255);
  auto quad = [](float x, float y, float u0, float v0, float u1, float v1) {
    gl_sample::TexturedQuad(x, y, 40, 40, u0, v0, u1, v1);
  };
  quad(100, 100, 0, 0, 1, 1);
  EXPECT_TRUE(Near(Pixel(105, 105), 0xFF0000));
  EXPECT_TRUE(Near(Pixel(135, 105), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(105, 135), 0x0000FF));
  EXPECT_TRUE(Near(Pixel(135, 135), 0xFFFF00));
  EXPECT_TRUE(Near(Pixel(145, 120), 0x000000));
  // The top-right quarter of the texture over the whole quad.
  quad(200, 100, 0.5f, 0, 1, 0.5f);
  EXPECT_TRUE(Near(Pixel(205, 105), 0x00FF00));
  EXPECT_TRUE(Near(Pixel(235, 135), 0x00FF00));
  // Texturing off: the bound texture is kept but the quad is plain colour.
  gl::Disable(gl::TEXTURE_2D);
  gl::Color3ub(255, 0, 255);
  quad(20, 100, 0, 0, 1, 1);
  EXPECT_TRUE(Near(Pixel(25, 105), 0xFF00FF));
  EXPECT_TRUE(Near(Pixel(55, 135), 0xFF00FF));
}

TEST_F(GlTest, AdditiveBlendAddsAndNormalBlendCovers) {
  Rect(0, 0, 100, 100, 100, 0, 0);
  gl::BlendFunc(gl::SRC_ALPHA, gl::ONE);
  gl::Color4ub(0, 100, 0, 255);
  gl::Rectf(0, 0, 50, 100);
  // Red 100 already there plus green 100 at full alpha gives 0x64 in both channels.
  EXPECT_TRUE(Near(Pixel(25, 50), 0x646400));
  gl::BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
  gl::Color4ub(0, 100, 0, 255);
  gl::Rectf(50, 0, 100, 100);
  // Under normal blending an opaque colour replaces what is below, so no red is left.
  EXPECT_TRUE(Near(Pixel(75, 50), 0x006400));
  EXPECT_EQ(core::CurrentBlend(), core::Blend::kAlpha);
}

TEST_F(GlTest, ClearColourFillsTheTarget) {
  Rect(0, 0, 100, 100, 255, 255, 255);
  // 0.2627451 x 255 is 67, or 0x43. The checks below allow no tolerance, so the conversion must
  // round exactly.
  gl::ClearColor(0.2627451f, 0.2627451f, 0.2627451f, 1);
  gl::Clear(gl::COLOR_BUFFER_BIT);
  EXPECT_TRUE(Near(Pixel(50, 50), 0x434343, 0));
  EXPECT_TRUE(Near(Pixel(300, 200), 0x434343, 0));
}

TEST_F(GlTest, IncompletePrimitivesDrawNothing) {
  gl::Color3ub(255, 255, 255);
  gl::Vertex2f(10, 10);  // outside Begin/End: ignored
  gl::Begin(gl::QUADS);
  gl::Vertex2f(10, 10);
  gl::Vertex2f(100, 10);
  gl::Vertex2f(100, 100);  // only three corners
  gl::End();
  gl::Begin(gl::LINES);
  gl::Vertex2f(10, 150);  // a line without its end
  gl::End();
  gl::End();  // a second End is harmless
  // This pixel lies inside the triangle formed by the three given corners, so it would be lit if
  // the unfinished quad were drawn in part.
  EXPECT_TRUE(Near(Pixel(80, 30), 0x000000));
  EXPECT_TRUE(Near(Pixel(10, 150), 0x000000));
}

// Opens the core itself instead of using the fixture, because the picture needs the scene's own
// screen size. The core must be open before LoadScene makes textures, and the pixels are read
// before Close.
TEST(GlScene, SampleMatchesItsSavedPicture) {
  core::SetHeadless(true);
  core::SetScreenOptions({gl_sample::kWidth, gl_sample::kHeight});
  ASSERT_TRUE(core::Open());
  gl::ResetState();
  gl_sample::LoadScene();
  gl_sample::DrawScene();
  int w = 0, h = 0;
  auto pixels = core::ReadPixels(&w, &h);
  core::Close();
  EXPECT_TRUE(layer_test::MatchesGolden(MF_GL_TEST_DATA "/gl_scene.png", w, h, pixels));
}

}  // namespace
