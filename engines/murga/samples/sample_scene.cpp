// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_scene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/files.h"
#include "murga/murga.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The glyph table of the game font: line height, then per character 32..255 its
// rectangle in the font picture (0..1) and its width in pixels.
struct Glyph {
  float left = 0, top = 0, right = 0, bottom = 0;
  int width = 0;
};
struct Font {
  int height = 0;
  std::array<Glyph, 224> glyphs{};
  TTexture texture = 0;
};

struct Sample {
  std::string data_dir;
  std::string archive;
  Font font;
  TTexture open = 0, closed = 0, flag = 0, boom = 0, timer = 0, c4 = 0;
  int steps = 0;
} sample;

void LoadFontTable(const std::string& path, Font& font) {
  auto bytes = common::ReadFile(path).value_or(std::string());
  bytes.resize(4484, '\0');
  font.height = static_cast<unsigned char>(bytes[0]);
  for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
    const char* p = bytes.data() + 4 + 20 * k;
    float f[4];
    std::memcpy(f, p, sizeof f);
    font.glyphs[k] = {f[0], f[1], f[2], f[3], static_cast<unsigned char>(p[16])};
  }
}

// Text as one textured quad per glyph, in the current colour.
void Text(float x, float y, std::string_view text, int spacing = -2) {
  const Font& font = sample.font;
  gl_TexEnable(font.texture);
  float pen = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 32) continue;
    const Glyph& g = font.glyphs[c - 32];
    float l = x + pen, t = y, r = l + static_cast<float>(g.width),
          b = t + static_cast<float>(font.height);
    gl_RenderQuad({{l, t, g.left, g.top},
                   {r, t, g.right, g.top},
                   {r, b, g.right, g.bottom},
                   {l, b, g.left, g.bottom}});
    pen += static_cast<float>(g.width + spacing);
  }
  gl_TexDisable();
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 0xFF),
          cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// A burst of twelve sparks, `age` steps old, in the game's manner: flying out, fading.
void Burst(float cx, float cy, std::uint32_t color, int age, float turn) {
  gl_TexEnable(sample.boom);
  for (int i = 0; i < 12; ++i) {
    float angle = turn + static_cast<float>(i) * 2 * kPi / 12;
    // The game's flight, drawn two and a half times as wide to show the sparks apart.
    float dist =
        2.5f * (0.2f * static_cast<float>(age) + 0.45f * static_cast<float>(age * (age + 1)) / 2);
    int alpha = 255 - 25 * age;
    if (alpha <= 0) continue;
    gl_SetColor(color, static_cast<std::uint8_t>(alpha));
    gl_RenderTex(cx - std::sin(angle) * dist - 16, cy - std::cos(angle) * dist - 16, 32, 32, 0);
  }
  gl_TexDisable();
}

void InitProc() {
  pack_SetPassword("murga-sample");
  tex_Load(sample.archive, "font.bmp", sample.font.texture, 0);
  LoadFontTable(sample.data_dir + "/font.nfa", sample.font);
  gl_SetOrtho();
  gl_ClearScreen(1, 0, 0);
  gl_SetBlend(1);
  Text(10, 10, "Loading... Please wait.");
}

void LoadProc() {
  tex_Load(sample.archive, "cells_open.png", sample.open, 1);
  tex_Load(sample.archive, "cells_close.png", sample.closed, 1);
  tex_Load(sample.archive, "flag.png", sample.flag, 1);
  tex_Load(sample.archive, "boom.tga", sample.boom, 0);
  tex_Load(sample.archive, "timer.png", sample.timer, 0);
  tex_Load(sample.archive, "C4.png", sample.c4, 0);
  sample.steps = 0;
}

void UpdateProc() {
  ++sample.steps;
  if (inp_KeyUp(27)) murga_Stop();
}

void DrawProc() {
  const float w = static_cast<float>(gl_GetResX()), h = static_cast<float>(gl_GetResY());
  gl_SetOrtho();
  gl_SetBlend(1);
  gl_TexDisable();

  // Backdrop: bands from night navy to steel blue, and slow dark lines drifting over it.
  const int bands = 20;
  for (int i = 0; i < bands; ++i) {
    gl_SetColor(Mix(0x1B2A41, 0x3D6A9A, static_cast<float>(i) / (bands - 1)), 255);
    gl_RenderRect(0, h * static_cast<float>(i) / bands, w, h * static_cast<float>(i + 1) / bands);
  }
  gl_SetColor(0x000000, 40);
  for (int i = 0; i < 6; ++i) {
    float x =
        std::fmod(37.0f + 83.0f * static_cast<float>(i) +
                      static_cast<float>(sample.steps) * (0.3f + 0.1f * static_cast<float>(i)),
                  w);
    gl_RenderLine(x, 0, x, h, static_cast<float>(1 + i % 5));
  }

  // Title.
  gl_SetColor(0xFFFFFF, 255);
  Text(16, 8, "Murga sample");
  gl_SetColor(0xD2781E, 255);
  Text(16, 30, "sheet frames 0 to 15, in order");

  // The open-cell sheet, frame by frame in reading order, on a dark panel.
  gl_SetColor(0x000000, 100);
  gl_RenderRect(14, 58, 14 + 4 * 26 + 8, 58 + 4 * 26 + 8);
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(sample.open);
  for (int f = 0; f < 16; ++f)
    gl_RenderSprite(20 + 26.0f * static_cast<float>(f % 4), 64 + 26.0f * static_cast<float>(f / 4),
                    24, 24, 4, 4, f, 0);

  // Closed cells: normal, under the mouse, pressed; a flag on the first.
  gl_SetColor(0x000000, 100);
  gl_RenderRect(14, 182, 14 + 3 * 26 + 8, 182 + 34);
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(sample.closed);
  for (int f = 0; f < 3; ++f)
    gl_RenderSprite(20 + 26.0f * static_cast<float>(f), 187, 24, 24, 2, 2, f, 0);
  gl_TexEnable(sample.flag);
  gl_RenderTex(20, 187, 24, 24, 0);

  // Tints: the current colour multiplies pictures, a faded cell, a turned flag, and an
  // untextured turned square.
  gl_TexEnable(sample.closed);
  gl_SetColor(0xFF6050, 255);
  gl_RenderSprite(140, 64, 48, 48, 2, 2, 0, 0);
  gl_SetColor(0xFFFFFF, 96);
  gl_RenderSprite(196, 64, 48, 48, 2, 2, 0, 0);
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(sample.flag);
  gl_RenderTex(140, 124, 48, 48, 20);
  gl_TexDisable();
  gl_SetColor(0xD2781E, 220);
  gl_RenderTex(206, 134, 28, 28, 45);

  // The counters, as the game lays them out.
  gl_SetColor(0x000000, 100);
  gl_RenderRect(140, 188, 140 + 190, 188 + 45);
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(sample.timer);
  gl_RenderTex(147, 193, 32, 32, 0);
  gl_TexEnable(sample.c4);
  gl_RenderTex(240, 193, 32, 32, 0);
  Text(185, 198, std::to_string(sample.steps));
  Text(280, 198, "10");

  // The whole open-cell sheet as a floor seen in perspective: one textured quad.
  gl_TexEnable(sample.open);
  gl_SetColor(0xFFFFFF, 230);
  gl_RenderQuad({{40, 240, 0, 0}, {200, 240, 1, 0}, {260, 312, 1, 1}, {-20, 312, 0, 1}});
  gl_TexDisable();

  // Explosions: additive sparks, with a few bright streaks.
  gl_SetBlend(2);
  Burst(400, 110, 0xFFFFFF, (sample.steps + 4) % 10, 0.2f);
  Burst(440, 210, 0xFF9030, (sample.steps + 7) % 10, 0.5f);
  gl_SetBlend(1);
  gl_SetColor(0xFFD040, 255);
  gl_RenderLine(360, 270, 390, 250, 3);
  gl_RenderLine(390, 250, 410, 275, 3);
  gl_SetColor(0xFF6010, 200);
  gl_RenderLine(410, 275, 440, 260, 2);
  gl_SetColor(0xFFFFFF, 255);
  Text(350, 290, "Esc to quit");
}

}  // namespace

int RunMurgaSample(const std::string& data_dir) {
  sample = Sample{};
  sample.data_dir = data_dir;
  sample.archive = data_dir + "/sample.mpx";
  murga_SetName("Murga sample");
  murga_SetTimer(30);
  murga_RegProc(0, InitProc);
  murga_RegProc(1, LoadProc);
  murga_RegProc(2, UpdateProc);
  murga_RegProc(3, DrawProc);
  murga_RegProc(4, nullptr);
  tex_Params(1, 0);
  return murga_Run(512, 320, 32, 60, 0, 0, 0, 1);
}

int MurgaSampleSteps() {
  return sample.steps;
}
