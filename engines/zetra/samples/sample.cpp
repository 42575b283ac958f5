// SPDX-License-Identifier: GPL-3.0-or-later
// A small program on the ZETRA engine, loaded by name like the games load it: every
// drawing call of the engine on one screen. Escape quits; the crate turns, the beacon
// runs through its frames, the camera strip scrolls, the pointer draws a cross.
//
//   zetra_sample                     in a window, from the folder holding DLL/libzetra.so
//   zetra_sample --screenshot F.png  headless: draws the first frame into F.png and ends
//   zetra_sample --window --screenshot F.png   in a window: saves the frame after 1 s
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/core.h"
#include "zetra/zetra.h"

using namespace zetra;

namespace {

constexpr int kW = 640, kH = 480;

ZE_Texture* crate = nullptr;
ZE_Texture* mine = nullptr;
ZE_Texture* beacon = nullptr;
ZE_Texture* plate = nullptr;
ZE_Font* font = nullptr;
ZE_Camera* strip = nullptr;
int ticks = 0;
std::string screenshot;
bool window = false;

void SaveAndQuit() {
  core::RequestCapture([] {
    if (!core::SaveScreenshotPng(screenshot))
      std::fprintf(stderr, "cannot save %s\n", screenshot.c_str());
    ZE_Quit();
  });
}

void InitProc() {
  crate = Tex_LoadFromFile("data\\crate.bmp", 0xFF00FF, 0);
  Tex_LoadMaskFromFile("data\\mine_m.png");
  mine = Tex_LoadFromFile("data\\mine.jpg", -1, ZE_TEX_LINEAR);
  beacon = Tex_LoadFromFile("data\\beacon.png", -1, ZE_TEX_LINEAR);
  Tex_SetFramesSize(beacon, 48, 48);
  plate = Tex_LoadFromFile("data\\plate.png", -1, 0);
  font = Text_LoadFontFromFile("data\\sans16.png", "data\\sans16.ofi", -1, 0);
  strip = Cam2D_Create();
  strip->enabled = 0;
  if (!screenshot.empty() && !window) SaveAndQuit();
}

void Label(float x, float y, const char* text, uint32_t colour = 0xD8E0EC) {
  Text_Draw(font, x, y, text, 1, 0, 255, colour);
}

void DrawProc() {
  // Floor: tiles, then a dark panel with a lit outline for each group.
  STile_Draw(plate, 0, 0, 32, 32, kW / 32, kH / 32, 255, ZE_FX_BLEND);
  auto panel = [](float x, float y, float w, float h) {
    Pr2D_Rect(x, y, w, h, 0x0A0E16, 190, ZE_PR2D_FILL);
    Pr2D_Rect(x, y, w, h, 0xE0B040, 255, 0);
  };
  panel(12, 10, kW - 24, 52);
  panel(12, 74, 300, 170);
  panel(326, 74, kW - 338, 170);
  panel(12, 256, kW - 24, 104);
  panel(12, 372, kW - 24, 96);

  // Title, centred by its measured width, with a rule under it.
  const char* title = "ZETRA \xEE\xE1\xF0\xE0\xE7\xE5\xF6 / sample";  // "образец", cp1251
  float tw = Text_GetWidth(font, title, 1.5f, 0);
  Text_Draw(font, (kW - tw) / 2, 18, title, 1.5f, 0, 255, 0xFFE070);
  Pr2D_Line((kW - tw) / 2, 50, (kW + tw) / 2, 50, 0xFFE070, 200, 0);

  // Sprites: colour key, opacity, angle, mirror; a masked picture, plain and additive.
  Label(22, 80, "SSprite_Draw");
  float turn = static_cast<float>(ticks % 144) * 2.5f + 30;
  SSprite_Draw(crate, 24, 110, 64, 64, 255, 0, ZE_FX_BLEND);
  SSprite_Draw(crate, 96, 110, 64, 64, 110, 0, ZE_FX_BLEND);
  SSprite_Draw(crate, 168, 110, 64, 64, 255, turn, ZE_FX_BLEND);
  SSprite_Draw(crate, 240, 110, 64, 64, 255, 0, ZE_FX_BLEND | ZE_FX_FLIPY);
  SSprite_Draw(mine, 24, 180, 56, 56, 255, 0, ZE_FX_BLEND);
  SSprite_Draw(mine, 96, 180, 56, 56, 160, 0, ZE_FX_BLEND);
  SSprite_Draw(mine, 168, 180, 56, 56, 255, 0, ZE_FX_BLEND);
  SSprite_Draw(mine, 168, 180, 56, 56, 120, 0, ZE_FX_BLEND | ZE_FX_ADD);
  Label(236, 196, "+add", 0xFFC060);

  // Frames: a sheet of 4 x 2, numbered from 1.
  Label(336, 80, "ASprite_Draw, frames 1..8");
  for (int f = 1; f <= 8; ++f) {
    float x = 336 + static_cast<float>((f - 1) % 4) * 56;
    float y = 104 + static_cast<float>((f - 1) / 4) * 66;
    ASprite_Draw(beacon, x, y, 48, 48, f, 255, 0, ZE_FX_BLEND);
  }
  int running = ticks / 4 % 8 + 1;
  ASprite_Draw(beacon, 576, 104, 48, 48, running, 255, 0, ZE_FX_BLEND);
  ASprite_Draw(beacon, 576, 170, 48, 48, running, 255, 0, ZE_FX_BLEND | ZE_FX_FLIPX);

  // Primitives: filled and outlined rectangles in translucent colours, lines.
  Label(22, 262, "Pr2D_Rect, Pr2D_Line");
  const uint32_t colours[] = {0xE04830, 0xF0C030, 0x40B060, 0x3080E0, 0xA050D0};
  for (int i = 0; i < 5; ++i) {
    float x = 24 + static_cast<float>(i) * 64;
    Pr2D_Rect(x, 288, 52, 60, colours[i], 255 - i * 40, ZE_PR2D_FILL);
    Pr2D_Rect(x - 3, 285, 58, 66, colours[i], 255, 0);
  }
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 12;
    Pr2D_Line(480, 318, 480 + std::cos(a) * 90, 318 - std::sin(a) * 34, colours[i % 5], 255, 0);
  }
  Pr2D_Line(380, 350, 590, 350, 0xFFFFFF, 120, 0);

  // Through a camera: the world strip x = 1000.. is shown from x = 24 on.
  strip->x = 976 + 40 * std::sin(static_cast<float>(ticks) * 0.05f);
  strip->y = -380;
  strip->enabled = 1;
  Cam2D_Set(strip);
  STile_Draw(crate, 1000, 20, 40, 40, 12, 1, 255, ZE_FX_BLEND);
  Text_Draw(font, 1000, 64, "Cam2D_Set: world x 1000", 1, 0, 255, 0x90E0FF);
  strip->enabled = 0;
  Cam2D_Set(nullptr);
  // Text with a letter step and at a reduced opacity, and the cursor.
  const char* faded = "Text_Draw: step 2, alpha 150";
  Text_Draw(font, 616 - Text_GetWidth(font, faded, 1, 2), 444, faded, 1, 2, 150, 0xFFFFFF);
  float mx = static_cast<float>(Mouse_X()), my = static_cast<float>(Mouse_Y());
  Pr2D_Line(mx - 8, my, mx + 8, my, 0xFFFFFF, 255, 0);
  Pr2D_Line(mx, my - 8, mx, my + 8, 0xFFFFFF, 255, 0);
}

void UpdateProc() {
  if (++ticks == 40 && window && !screenshot.empty()) SaveAndQuit();
  if (Key_Press(27)) ZE_Quit();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) window = true;
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[i + 1];
  }
  if (!screenshot.empty() && !window) core::SetHeadless(true);
  if (!LoadZetra("DLL\\ZETRA.dll")) return ReportZetraMissing();
  Timer_Create(UpdateProc, 25, 1);
  ZE_RegProcedure(ZE_PROC_INIT, InitProc);
  ZE_RegProcedure(ZE_PROC_FRAME, DrawProc);
  ZE_SetScreenOptions(kW, kH, 32, 0, 0, 0);
  ZE_SetWndName("ZETRA \xEE\xE1\xF0\xE0\xE7\xE5\xF6");
  ZE_ShowCursor(0);
  return ZE_Init(16, 0);
}
