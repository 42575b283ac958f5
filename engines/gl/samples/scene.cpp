// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/draw.h"
#include "core/texture.h"
#include "gl/immediate.h"

namespace gl_sample {
namespace {

// Paints two textures pixel by pixel and draws one fixed minefield picture from them through the
// gl facade. LoadScene must run before DrawScene, since it stores the texture ids that DrawScene
// binds. The cell painters work in 32 x 32 cell coordinates, and kField picks which painted cell
// goes where. Colour, line width, blending and texturing persist between calls, so the order of
// the drawing steps matters and DrawScene puts the shared state back before it returns.
unsigned cells = 0;  // 2 x 2 sheet: closed, open, flag, mine
unsigned glow = 0;

std::uint32_t Argb(int a, int r, int g, int b) {
  // Clamping keeps a channel inside its eight bits; a negative value would otherwise spill ones
  // into the channels above it.
  auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

template <typename F>
unsigned MakeTexture(int w, int h, F f) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
  return core::CreateTextureFromPixels(w, h, px.data());
}

std::uint32_t ClosedCell(int x, int y) {
  // The light edge is tested first, so it wins the corners it shares with the dark edge, such as
  // (31, 0).
  if (x < 3 || y < 3) return Argb(255, 176, 196, 222);
  if (x > 28 || y > 28) return Argb(255, 52, 64, 90);
  int g = 112 + (x + y);
  return Argb(255, g - 30, g - 12, g + 10);
}

std::uint32_t OpenCell(int x, int y) {
  // Only the top and left are lined, so neighbouring open cells share a single grid line.
  if (x == 0 || y == 0) return Argb(255, 120, 126, 136);
  int g = 206 - (x + y) / 4;
  return Argb(255, g, g + 2, g - 6);
}

std::uint32_t FlagCell(int x, int y) {
  std::uint32_t base = ClosedCell(x, y);
  if (x >= 12 && x <= 13 && y >= 7 && y <= 25) return Argb(255, 40, 34, 30);  // pole
  if (y >= 22 && y <= 25 && x >= 8 && x <= 20) return Argb(255, 40, 34, 30);  // foot
  // The two slopes make a blunt point: the pennant ends at x = 19 on rows 7 and 17 and at x = 24
  // on row 12.
  if (x >= 14 && x <= 24 && y >= 7 && y <= 17 && (x - 14) <= (17 - y) + 5 &&
      (x - 14) <= (y - 7) + 5)
    return Argb(255, 226 - (y - 7) * 4, 40, 30);  // pennant
  return base;
}

std::uint32_t MineCell(int x, int y) {
  // The centre lies between pixels 15 and 16, which keeps the mine symmetric and its studs two
  // pixels wide.
  float dx = x - 15.5f, dy = y - 15.5f;
  float d = std::sqrt(dx * dx + dy * dy);
  bool stud = (std::fabs(dx) < 1.5f || std::fabs(dy) < 1.5f) && d < 13;
  if (d < 8.5f || stud) {
    // Light falls from a point three pixels up and left of the centre: v is 180 there and 30 from
    // 12 pixels away.
    float light = std::max(0.0f, 1 - std::hypot(dx + 3, dy + 3) / 12);
    int v = static_cast<int>(30 + 150 * light * light);
    if (std::hypot(dx + 3, dy + 3) < 2) return Argb(255, 240, 240, 246);
    return Argb(255, v, v, v + 10);
  }
  return OpenCell(x, y);
}

// Which picture each cell of the 10 x 6 field shows (0 closed, 1 open, 2 flag, 3 mine).
constexpr int kField[6][10] = {
    {0, 0, 0, 1, 1, 1, 0, 0, 0, 0}, {0, 2, 1, 1, 1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 3, 1, 1, 2, 0, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 1, 1, 1, 1, 1, 0, 0, 2}, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
};

}  // namespace

// The corners go round in order, so QUADS fills the box and LINE_LOOP outlines it.
void Corners(gl::Enum mode, float x, float y, float w, float h) {
  gl::Begin(mode);
  gl::Vertex2f(x, y);
  gl::Vertex2f(x + w, y);
  gl::Vertex2f(x + w, y + h);
  gl::Vertex2f(x, y + h);
  gl::End();
}

// Each texture coordinate is set before the vertex that takes it. The caller binds the texture,
// enables texturing and sets the tint.
void TexturedQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  gl::Begin(gl::QUADS);
  gl::TexCoord2f(u0, v0);
  gl::Vertex2f(x, y);
  gl::TexCoord2f(u1, v0);
  gl::Vertex2f(x + w, y);
  gl::TexCoord2f(u1, v1);
  gl::Vertex2f(x + w, y + h);
  gl::TexCoord2f(u0, v1);
  gl::Vertex2f(x, y + h);
  gl::End();
}

void LoadScene() {
  cells = MakeTexture(64, 64, [](int x, int y) {
    // Pixel (40, 10) gives frame 1 at cell position (8, 10). DrawScene's u and v rely on this
    // layout.
    int frame = (y / 32) * 2 + x / 32;
    int cx = x % 32, cy = y % 32;
    switch (frame) {
      case 0:
        return ClosedCell(cx, cy);
      case 1:
        return OpenCell(cx, cy);
      case 2:
        return FlagCell(cx, cy);
      default:
        return MineCell(cx, cy);
    }
  });
  glow = MakeTexture(64, 64, [](int x, int y) {
    // Alpha fades to 0 by the edges, so no square outline shows; the white leaves the hue to the
    // vertex colour.
    float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
    float a = std::max(0.0f, 1 - d);
    return Argb(static_cast<int>(255 * a * a), 255, 255, 255);
  });
}

void DrawScene() {
  gl::ClearColor(0.07f, 0.08f, 0.14f, 1);
  gl::Clear(gl::COLOR_BUFFER_BIT);

  // Dusk gradient: one quad with a colour per corner.
  gl::Begin(gl::QUADS);
  // A colour holds until the next one, so the top corners share one and the bottom corners
  // another.
  gl::Color3ub(0x1A, 0x23, 0x40);
  gl::Vertex2f(0, 0);
  gl::Vertex2f(kWidth, 0);
  gl::Color3ub(0x4A, 0x2C, 0x4E);
  gl::Vertex2f(kWidth, kHeight);
  gl::Vertex2f(0, kHeight);
  gl::End();

  // Drifting background lines, one to five pixels wide.
  gl::Color4ub(0, 0, 0, 90);
  for (int i = 0; i < 10; ++i) {
    gl::LineWidth(static_cast<float>(1 + i % 5));
    float x = 18.0f + i * 39 + (i % 3) * 7;
    gl::Begin(gl::LINES);
    gl::Vertex2f(x, 0);
    gl::Vertex2f(x, kHeight);
    gl::End();
  }

  // Title strip and the field's backdrop.
  gl::Color4ub(0, 0, 0, 110);
  gl::Rectf(34, 58, 366, 262);
  // Starts where the backdrop ends, at y = 262, so the two translucent fills do not overlap and
  // darken twice.
  gl::Rectf(34, 262, 190, 298);
  gl::Color4ub(0xD2, 0x78, 0x1E, 230);
  gl::Rectf(34, 14, 300, 44);
  gl::Color4ub(0xFF, 0xD0, 0x60, 255);
  gl::LineWidth(2);
  Corners(gl::LINE_LOOP, 34, 14, 265, 29);
  // Three counter pips in the strip.
  for (int i = 0; i < 3; ++i) {
    gl::Color4ub(0x30, 0x10, 0x08, 255);
    gl::Rectf(46.0f + i * 26, 22, 64.0f + i * 26, 36);
    gl::Color4ub(0xFF, 0xE8, 0xA0, 255);
    gl::Rectf(49.0f + i * 26, 25, 61.0f + i * 26, 33);
  }

  // The field: every cell a textured quad, placed by the matrix stack.
  gl::BindTexture(gl::TEXTURE_2D, cells);
  gl::Enable(gl::TEXTURE_2D);
  gl::Color4ub(255, 255, 255, 255);
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 10; ++col) {
      int f = kField[row][col];
      // The integer division picks the row of the sheet: f = 2 gives (0, 0.5), f = 3 gives (0.5,
      // 0.5).
      float u = (f % 2) * 0.5f, v = (f / 2) * 0.5f;
      // Saved and restored for each cell, or the translations would add up.
      gl::PushMatrix();
      gl::Translatef(40.0f + col * 32, 64.0f + row * 32, 0);
      TexturedQuad(0, 0, 32, 32, u, v, u + 0.5f, v + 0.5f);
      gl::PopMatrix();
    }
  // Closed cells fading in below the field.
  for (int i = 0; i < 4; ++i) {
    gl::Color4ub(255, 255, 255, static_cast<std::uint8_t>(255 - i * 60));
    TexturedQuad(40.0f + i * 36, 266, 28, 28, 0, 0, 0.5f, 0.5f);
  }

  // The mine glows: additive, tinted orange.
  gl::BindTexture(gl::TEXTURE_2D, glow);
  gl::BlendFunc(gl::SRC_ALPHA, gl::ONE);
  gl::Color4ub(0xFF, 0x80, 0x28, 200);
  TexturedQuad(144, 112, 96, 96, 0, 0, 1, 1);
  gl::Color4ub(0xFF, 0xE0, 0x90, 110);
  TexturedQuad(176, 144, 32, 32, 0, 0, 1, 1);
  gl::BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);
  // The warning sign below and the next frame's gradient must be drawn untextured.
  gl::Disable(gl::TEXTURE_2D);

  // Sparks thrown from the mine: a strip whose segments cool from yellow to red.
  gl::LineWidth(3);
  gl::Begin(gl::LINE_STRIP);
  // A segment takes the colour of its first vertex, so this yellow runs as far as (236, 130).
  gl::Color3ub(0xFF, 0xF0, 0x80);
  gl::Vertex2f(200, 160);
  gl::Color3ub(0xFF, 0xC0, 0x40);
  gl::Vertex2f(236, 130);
  gl::Color3ub(0xFF, 0x80, 0x20);
  gl::Vertex2f(262, 148);
  gl::Color3ub(0xE0, 0x40, 0x10);
  gl::Vertex2f(292, 120);
  gl::End();

  // Warning sign at the top right: a filled triangle with a dark rim and a bar.
  gl::PushMatrix();
  // The sign's coordinates are relative to this point: its tip (0, -22) lands at (340, 8).
  gl::Translatef(340, 30, 0);
  gl::Begin(gl::TRIANGLES);
  gl::Color3ub(0xFF, 0xD8, 0x30);
  gl::Vertex2f(0, -22);
  gl::Vertex2f(24, 20);
  gl::Color3ub(0xF0, 0xA0, 0x10);
  gl::Vertex2f(-24, 20);
  gl::End();
  gl::Color3ub(0x30, 0x20, 0x10);
  gl::LineWidth(2);
  gl::Begin(gl::LINE_LOOP);
  gl::Vertex2f(0, -22);
  gl::Vertex2f(24, 20);
  gl::Vertex2f(-24, 20);
  gl::End();
  gl::Rectf(-2, -8, 2, 8);
  gl::Rectf(-2, 11, 2, 15);
  gl::PopMatrix();

  gl::LineWidth(1);
  gl::Color4ub(255, 255, 255, 255);
}

}  // namespace gl_sample
