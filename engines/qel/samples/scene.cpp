// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/draw.h"
#include "core/texture.h"
#include "gl/immediate.h"
#include "qel/qel.h"

namespace qel_sample {
namespace {

// Textures computed pixel by pixel, shared by the functions below. LoadScene fills them and the
// sky handle, so it must run before any stepping or drawing; PrepareScene calls it and then ages
// the scene by a fixed number of steps. DrawScene only reads them and moves nothing on.
QelTexture backdrop, clouds, burst, cell, cover, digits, gem, cursor;
std::uint8_t sky = 0;

// Clamps each component to 0..255 before packing, so callers may overshoot: a green of 200 * 1.4 =
// 280 becomes 255 instead of spilling into red.
std::uint32_t Argb(float a, float r, float g, float b) {
  auto c = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A cheap repeatable value noise for cloud edges and burst smoke.
float Noise(int x, int y) {
  // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Blends the noise of the four surrounding whole-number points; the result stays in 0..1. The
// weights are eased (0.25 becomes about 0.16) so that no creases show along the grid lines.
float SmoothNoise(float x, float y) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Noise(ix, iy), b = Noise(ix + 1, iy), c = Noise(ix, iy + 1), d = Noise(ix + 1, iy + 1);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Calls f(x, y) for every pixel and uploads the result as one texture. A sheet of frames still
// needs Pattern_Set on the returned pattern handle.
template <typename F>
QelTexture Make(int w, int h, F f) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = f(x, y);
  QelTexture t;
  Texture_Add(t, core::CreateTextureFromPixels(w, h, px.data()), static_cast<std::uint16_t>(w),
              static_cast<std::uint16_t>(h));
  return t;
}

// A vertical gradient from (14, 18, 46) in row 0 to (54, 40, 76) in row 63; x plays no part.
std::uint32_t Backdrop(int, int y) {
  float t = y / 63.0f;
  return Argb(255, 14 + 40 * t, 18 + 22 * t, 46 + 30 * t);
}

// Eight clouds, 128 x 64 each, in a 2 x 4 sheet.
std::uint32_t Cloud(int x, int y) {
  // Frame index from 0, row by row: pixel (200, 70) gives 1 * 2 + 1 = 3, which the drawing calls
  // number 4.
  int f = (y / 64) * 2 + x / 128;
  float cx = (x % 128 - 64) / 56.0f, cy = (y % 64 - 34) / (20.0f + 3 * (f % 3));
  float shape = 1 - (cx * cx + cy * cy);
  float puff =
      SmoothNoise(x / 9.0f + f * 7, y / 9.0f) * 0.6f + SmoothNoise(x / 4.0f, y / 4.0f) * 0.4f;
  // The shape is 1 at the centre, 0 on the ellipse and negative outside. Noise moves that edge by
  // up to 0.45 either way, and the factor 2.2 steepens the fade.
  float a = std::clamp((shape + (puff - 0.5f) * 0.9f) * 2.2f, 0.0f, 1.0f);
  float light = 215 + 40 * (1 - (y % 64) / 64.0f);
  return Argb(255 * a, light, light, light + 10);
}

// Sixteen 64 x 64 frames of a blast: a sharp flare, a growing ball, then thinning smoke.
std::uint32_t Blast(int x, int y) {
  int f = (y / 64) * 4 + x / 64;
  float t = f / 15.0f;
  float dx = x % 64 - 31.5f, dy = y % 64 - 31.5f;
  float d = std::sqrt(dx * dx + dy * dy);
  // Grows from 6 to 30 pixels, quickly at first, and so stays inside the 64-pixel frame.
  float radius = 6 + 24 * std::sqrt(t);
  float ball = std::clamp(1 - d / radius, 0.0f, 1.0f);
  float smoke = SmoothNoise(x / 5.0f, y / 5.0f);
  float a = ball * (1.2f - t) * (0.55f + 0.45f * smoke) * 255;
  if (f == 0) {  // the flare: a bright core with four rays
    float ray = std::max(std::exp(-std::fabs(dx) / 1.5f), std::exp(-std::fabs(dy) / 1.5f)) *
                std::max(0.0f, 1 - d / 30);
    a = std::max(ray, std::clamp(1 - d / 9, 0.0f, 1.0f)) * 255;
  }
  // Heat 1 gives white and heat 0 a dull brown (200, 150, 120); later frames cool, the middle of
  // the ball last.
  float heat = std::clamp(1 - t * 1.3f + ball * 0.4f, 0.0f, 1.0f);
  return Argb(a, 200 + 55 * heat, 150 + 105 * heat, 120 + 135 * heat * heat);
}

// Light top and left edges and dark bottom and right ones make the tile look raised.
std::uint32_t Cell(int x, int y) {
  if (x < 2 || y < 2) return Argb(255, 96, 84, 70);
  if (x > 29 || y > 29) return Argb(255, 38, 32, 26);
  float n = SmoothNoise(x / 3.0f, y / 3.0f);
  return Argb(255, 120 + 30 * n, 104 + 26 * n, 80 + 18 * n);
}

std::uint32_t Cover(int x, int y) {
  if (x < 3 || y < 3) return Argb(255, 150, 170, 120);
  if (x > 28 || y > 28) return Argb(255, 48, 64, 36);
  float n = SmoothNoise(x / 4.0f + 20, y / 4.0f);
  return Argb(255, 86 + 24 * n, 116 + 30 * n, 64 + 16 * n);
}

// Digits 1..4 as bold strokes on a transparent 4 x 1 sheet of 32 x 32 frames.
std::uint32_t Digit(int x, int y) {
  int f = x / 32, cx = x % 32, cy = y;
  auto bar = [&](int x0, int y0, int x1, int y1) {
    return cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1;
  };
  bool on = false;
  switch (f) {
    case 0:
      on = bar(14, 6, 18, 26) || bar(10, 6, 14, 10) || bar(10, 23, 22, 26);
      break;
    case 1:
      on = bar(9, 6, 22, 9) || bar(19, 6, 22, 16) || bar(9, 14, 22, 17) || bar(9, 14, 12, 26) ||
           bar(9, 23, 22, 26);
      break;
    case 2:
      on = bar(9, 6, 22, 9) || bar(19, 6, 22, 26) || bar(11, 14, 22, 17) || bar(9, 23, 22, 26);
      break;
    default:
      on = bar(9, 6, 12, 17) || bar(9, 14, 22, 17) || bar(18, 6, 22, 26);
      break;
  }
  // White strokes let the current colour set the digit's final colour when it is drawn.
  return on ? Argb(255, 255, 255, 255) : 0u;
}

std::uint32_t Gem(int x, int y) {
  // 15.5 lies between the two middle pixels, which keeps the diamond symmetrical.
  float dx = std::fabs(x - 15.5f), dy = y - 15.5f;
  if (dx + std::fabs(dy) > 13) return 0u;
  float light = dy < 0 ? 1.0f : 0.6f;
  if (dx < 3 && dy < -4) light = 1.4f;
  return Argb(255, 60 * light, 200 * light, 150 * light);
}

std::uint32_t Pointer(int x, int y) {
  // The tip is at (0, 0). Below row 18 the right limit shrinks by two pixels a row: 16 at row 20,
  // 4 at row 26.
  if (y > 26 || x > y || x > 20 - (y > 18 ? (y - 18) * 2 : 0)) return 0u;
  bool edge = x == 0 || x == y || y == 26 || x >= 19 - (y > 18 ? (y - 18) * 2 : 0);
  return edge ? Argb(255, 20, 16, 10) : Argb(255, 250, 226, 150 - y * 2);
}

// The field: 0 covered, 1 open, 2..5 open with that digit, 6 open with a gem, -1 hole.
constexpr int kField[4][7] = {
    {0, 0, 2, 1, 1, 0, -1}, {0, 3, 1, 1, 6, 0, 0}, {-1, 2, 1, 1, 2, 0, 0}, {0, 0, 4, 5, 0, 0, 0}};

}  // namespace

// The reset comes first because it forgets every grid and sky, including those set up here.
void LoadScene() {
  qel::Reset();
  backdrop = Make(64, 64, Backdrop);
  clouds = Make(256, 256, Cloud);
  Pattern_Set(clouds.pattern, 2, 4);
  burst = Make(256, 256, Blast);
  Pattern_Set(burst.pattern, 4, 4);
  cell = Make(32, 32, Cell);
  cover = Make(32, 32, Cover);
  digits = Make(128, 32, Digit);
  Pattern_Set(digits.pattern, 4, 1);
  gem = Make(32, 32, Gem);
  cursor = Make(32, 32, Pointer);
  sky = Sky_Add(clouds, 9, 120, 128, 64, kWidth, kHeight, 0.002f);
}

void StepScene() {
  Sky_Work(sky);
  Expl_Work();
}

// The steps between the additions set each burst's age in the picture: 24 for magenta, 18 for
// cyan, then 10, 4 and 1 for the three in the field. Changing one loop also ages every burst added
// before it.
void PrepareScene() {
  LoadScene();
  for (int i = 0; i < 60; ++i) StepScene();
  // Fireworks in two colours, and one that is only a warm-up and never drawn.
  QelRGB magenta = Int2RGB(0xFF00FF), cyan = Int2RGB(0x00FFFF);
  Expl_Add(burst, 330, 70, 150, magenta.r, magenta.g, magenta.b, 1);
  for (int i = 0; i < 6; ++i) StepScene();
  Expl_Add(burst, 70, 60, 110, cyan.r, cyan.g, cyan.b, 1);
  // DrawScene asks only for groups 0 and 1, so group -1 is stepped but stays out of the picture.
  Expl_Add(burst, 200, 150, 300, 255, 255, 255, -1);
  for (int i = 0; i < 8; ++i) StepScene();
  // Three bursts in the field at different ages, untinted; the field is scrolled.
  const float field_x = 80, field_y = 70;
  Expl_Add(burst, field_x + 5 * 36, field_y + 0 * 36, 70, 0, 0, 0, 0);
  for (int i = 0; i < 6; ++i) StepScene();
  Expl_Add(burst, field_x + 0 * 36, field_y + 2 * 36, 56, 0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) StepScene();
  Expl_Add(burst, field_x + 6 * 36, field_y + 3 * 36, 64, 0, 0, 0, 0);
  StepScene();
}

// Paints from back to front, so the order of the calls decides what covers what.
void DrawScene() {
  Camera_Set(0, 0);
  Draw2D_Sprite(backdrop, kWidth / 2.0f, kHeight / 2.0f, kWidth * 1.5f, kHeight * 1.2f, 0, 0, 1,
                0.5f);
  Sky_Draw(sky);

  // Cells through the matrix stack, as the game lays them out.
  const float field_x = 80 - 12, field_y = 70 - 8;  // scrolled by the camera below
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 7; ++col) {
      int k = kField[row][col];
      if (k < 0) continue;
      gl::PushMatrix();
      gl::Translatef(field_x + col * 36, field_y + row * 36, 0);
      Draw2D_ESprite(cell, 0, 17);
      if (k >= 2 && k <= 5) {
        gl::Color4f(0.1f, 0.1f, 0.35f + 0.15f * k, 1);
        // Frames count from 1, so field value 2 shows frame 1, the digit 1.
        Draw2D_ESprite(digits, k - 1, 11);
      } else if (k == 6) {
        Draw2D_ESprite(gem, 0, 12);
      }
      if (k == 0) {
        gl::Color4f(1, 1, 1, row == 1 && col == 0 ? 0.45f : 1);  // a see-through cover
        Draw2D_ESprite(cover, 0, 17);
      }
      // Sprites are multiplied by the current colour, so without this the next cell would take on
      // the digit's blue or the cover's opacity.
      gl::Color4f(1, 1, 1, 1);
      gl::PopMatrix();
    }
  // A cover tile falling away, and a gem growing while it fades.
  Draw2D_Sprite(cover, field_x + 3 * 36 + 6, field_y + 3 * 36 + 14, 34, 34, 28, 0, 0.55f, 0.5f);
  Draw2D_Sprite(gem, field_x + 4 * 36, field_y + 1 * 36, 34, 34, 0, 0, 0.5f, 0.85f);

  // Shifts the bursts onto the cells: one added at (260, 70) is drawn at (248, 62), the centre of
  // row 0, column 5.
  Camera_Set(12, 8);
  Expl_Draw(0);

  // The firework: a tinted flare and its bursts.
  Camera_Set(0, 0);
  // Tints the flare sprite only; bursts carry their own colours. It must be cleared before the
  // pointer is drawn.
  Color_Use(255, 190, 60);
  Draw2D_Sprite(burst, 200, 250, 48, 48, 0, 1, 1, 0.5f);
  Expl_Draw(1);
  Color_Clear();

  gl::PushMatrix();
  // The square reaches 16 pixels each way from here, which puts the pointer's tip at (352, 226).
  gl::Translatef(352 + 16, 226 + 16, 0);
  Draw2D_ESprite(cursor, 0, 16);
  gl::PopMatrix();
}

}  // namespace qel_sample
