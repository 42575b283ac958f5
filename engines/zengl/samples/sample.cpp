// SPDX-License-Identifier: GPL-3.0-or-later
// The engine sample: a meadow with signal lamps, a turning locomotive and text in the
// layer's fonts, all through the camera. Escape ends it; a left click stops and starts
// the lamps.
#include "sample.h"

#include <string>

#include "zengl/zengl.h"

namespace {

constexpr int kColumns = 26, kRows = 7;

zglPTexture lamp, meadow, loco;
zglPFont font;
zglTCamera2D camera;
zglTTiles2D ground;
std::int32_t ground_tiles[kColumns * kRows];
int ticks = 0;
bool lamps_running = true;
int lamp_phase = 0;

void OnLoad() {
  lamp = tex_LoadFromFile("data\\lamp.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  meadow = tex_LoadFromFile("data\\meadow.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  loco = tex_LoadFromFile("data\\loco.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  tex_SetFrameSize(lamp, 32, 32);
  tex_SetFrameSize(meadow, 16, 16);
  font = font_LoadFromFile("data\\font.zfi");
  font->pages[0] = tex_LoadFromFile("data\\font.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  wnd_SetCaption("ZenGL sample");
  // A meadow whose variants never repeat in a straight line.
  ground = {kColumns, kRows, 16, 16, ground_tiles};
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) ground_tiles[i * kRows + j] = 1 + (i * 7 + j * 3 + i * j) % 4;
  camera = {16, 0, 0, 1, 1};
  cam2d_Set(&camera);
}

void Update() {
  ++ticks;
  if (lamps_running && ticks % 25 == 0) lamp_phase = (lamp_phase + 1) % 4;
  if (mouse_Click(ZGL_M_BLEFT)) lamps_running = !lamps_running;
  if (key_Press(ZGL_K_ESCAPE)) zgl_Exit();
  key_ClearState();
  mouse_ClearState();
}

void OnDraw() {
  batch2d_Begin();
  const float left = camera.x;  // the screen's left edge in map coordinates
  pr2d_Rect(left, 0, 400, 300, 0x1C2A44, 255, ZGL_PR2D_FILL);
  tiles2d_Draw(meadow, 0, 196, &ground);

  text_DrawEx(font, left + 12, 8, 1.5f, 0, "ZenGL layer", 255, 0xFFD060, 0);
  text_Draw(font, left + 12, 40, "frames 1..4, then animated", 0);
  for (int f = 1; f <= 4; ++f)
    asprite2d_Draw(lamp, left + 12 + 40 * (f - 1), 66, 32, 32, 0, static_cast<std::uint16_t>(f),
                   255, ZGL_FX_BLEND);
  asprite2d_Draw(lamp, left + 180, 60, 44, 44, 0, static_cast<std::uint16_t>(1 + lamp_phase), 255,
                 ZGL_FX_BLEND);

  // A box with its caption centred both ways, in two lines.
  zglTRect box{left + 240, 56, 140, 64};
  pr2d_Rect(box.x, box.y, box.w, box.h, 0x0C1424, 170, ZGL_PR2D_FILL);
  pr2d_Rect(box.x, box.y, box.w, box.h, 0xE0B040, 255, 0);
  text_DrawInRectEx(font, &box, 0.8f, 1, "Centred\nboth ways", 255, 0xFFFFFF, 0x22);

  // A measured word, underlined to its width.
  const char* word = "measured width";
  float width = text_GetWidth(font, word, 0);
  text_DrawEx(font, left + 12, 120, 1, 0, word, 230, 0xC8D8FF, 0);
  pr2d_Rect(left + 12, 142, width, 2, 0xC8D8FF, 255, ZGL_PR2D_FILL);

  // Locomotives: straight, turned a quarter, faded, and one turning with the ticks.
  ssprite2d_Draw(loco, left + 12, 200, 48, 48, 0, 255, ZGL_FX_BLEND);
  ssprite2d_Draw(loco, left + 80, 200, 48, 48, 90, 255, ZGL_FX_BLEND);
  ssprite2d_Draw(loco, left + 148, 200, 48, 48, 0, 110, ZGL_FX_BLEND);
  ssprite2d_Draw(loco, left + 216, 200, 48, 48, static_cast<float>(ticks % 360), 255, ZGL_FX_BLEND);
  // The clearing bar of a flag, half grown.
  pr2d_Rect(left + 290, 206, 80, 20, 0xFFFFFF, 155, ZGL_PR2D_FILL);
  text_DrawEx(font, left + 330, 208, 0.8f, 0, "bar", 255, 0x203020, ZGL_TEXT_HALIGN_CENTER);

  text_DrawEx(font, left + 388, 280, 0.8f, 0, ("ticks " + std::to_string(ticks)).c_str(), 255,
              0xFFFFFF, ZGL_TEXT_HALIGN_RIGHT | ZGL_TEXT_VALIGN_BOTTOM);
  batch2d_End();
}

}  // namespace

int ZenGLSampleMain() {
  ticks = 0;
  lamps_running = true;
  lamp_phase = 0;
  if (!LoadZenGL("ZenGL.dll")) return 1;
  timer_Add(Update, 10);
  zgl_Reg(ZGL_EVENT_DRAW, reinterpret_cast<void*>(&OnDraw));
  zgl_Reg(ZGL_EVENT_LOAD, reinterpret_cast<void*>(&OnLoad));
  scr_SetOptions(400, 300, 32, 0, false, false);
  wnd_ShowCursor(true);
  zgl_Init(0, 0);
  return 0;
}

int ZenGLSampleTicks() {
  return ticks;
}
