// SPDX-License-Identifier: GPL-3.0-or-later
// Textures, the backdrop and sky behind every screen, the pointer and the firework rocket.
#include <cmath>
#include <numbers>

#include "gl/immediate.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

namespace {

// Texture flags of the engine: with and without a mask.
constexpr int kFlagsMasked = 330;
constexpr int kFlagsPlain = 266;

QelTexture LoadTexture(const char* image, const char* mask = nullptr) {
  ZE_Texture* t;
  // Tex_LoadFromFile takes no mask argument; kFlagsMasked makes it use the mask loaded just
  // before, so no other mask may be loaded between the two calls.
  if (mask) {
    Tex_LoadMaskFromFile(mask);
    t = Tex_LoadFromFile(image, -1, kFlagsMasked);
  } else {
    t = Tex_LoadFromFile(image, -1, kFlagsPlain);
  }
  QelTexture d;
  Texture_Add(d, t->id, static_cast<std::uint16_t>(t->width),
              static_cast<std::uint16_t>(t->height));
  return d;
}

// Hands out the engine's own ZE_Texture pointer, where LoadTexture wraps the id and size in a
// QelTexture.
ZE_Texture* LoadEngineTexture(const char* image, const char* mask) {
  Tex_LoadMaskFromFile(mask);
  return Tex_LoadFromFile(image, -1, kFlagsMasked);
}

}  // namespace

void LoadGameTextures() {
  TProgram& p = State();
  p.Tex.Cell = LoadTexture("Data\\t.JPG");
  p.Tex.CellHot = LoadTexture("Data\\ct.JPG");
  p.Tex.Cover = LoadTexture("Data\\dt.JPG", "Data\\dt_m.GIF");
  p.Tex.Burst = LoadTexture("Data\\w_256.GIF", "Data\\Expl.JPG");
  // Has to follow the load: the assignment above replaces the whole QelTexture, so a pattern set
  // earlier would be lost.
  Pattern_Set(p.Tex.Burst.pattern, 4, 4);
  p.Tex.Digits = LoadTexture("Data\\w_512_64.GIF", "Data\\FontC.GIF");
  Pattern_Set(p.Tex.Digits.pattern, 8, 1);
  static const char* const kItems[8][2] = {
      {nullptr, nullptr},
      {"Data\\mine.JPG", "Data\\m_m.GIF"},
      {"Data\\gb.JPG", "Data\\gb_m.GIF"},
      {"Data\\uc1.JPG", "Data\\uc_m.GIF"},
      {"Data\\uc2.JPG", "Data\\uc_m.GIF"},
      {"Data\\up1.JPG", "Data\\up_m.GIF"},
      {"Data\\up2.JPG", "Data\\up_m.GIF"},
      {"Data\\up3.JPG", "Data\\up_m.GIF"},
  };
  // Starts at 1 because row 0 holds null paths; the rows are indexed by item kind.
  for (int k = 1; k <= map::kItemKinds; ++k)
    p.Tex.Item[k] = LoadTexture(kItems[k][0], kItems[k][1]);
}

void LoadMenuTextures() {
  TProgram& p = State();
  p.Tex.Cursor = LoadTexture("Data\\Cur.GIF", "Data\\Cur_m.GIF");
  p.Tex.CursorDown = LoadTexture("Data\\Cur_d.GIF", "Data\\Cur_m.GIF");
  p.Tex.Red = LoadTexture("Data\\Red.JPG", "Data\\m.JPG");
  p.Tex.Blue = LoadTexture("Data\\Blue.JPG", "Data\\m.JPG");
  p.Tex.RedEmpty = LoadTexture("Data\\Red.JPG", "Data\\nl_m.JPG");
  p.Tex.BlueEmpty = LoadTexture("Data\\Blue.JPG", "Data\\nl_m.JPG");
  p.Tex.Spell = LoadTexture("Data\\gl.JPG", "Data\\gl_m.JPG");
  p.Tex.SpellHover = LoadTexture("Data\\gld.JPG", "Data\\gl_m.JPG");
  p.Tex.SpellArmed = LoadTexture("Data\\gla.JPG", "Data\\gl_m.JPG");
  p.Tex.MoonLit = LoadTexture("Data\\lmoon.JPG", "Data\\moon.GIF");
  p.Tex.Moon = LoadTexture("Data\\moon.JPG", "Data\\moon.GIF");
  p.Tex.Logo = LoadEngineTexture("Data\\logo.GIF", "Data\\logo_m.GIF");
  p.Tex.Title = LoadEngineTexture("Data\\Name.GIF", "Data\\Name_m.GIF");
  p.Tex.Button = LoadEngineTexture("Data\\Button.GIF", "Data\\Button_m.GIF");
  p.Tex.ButtonHover = LoadEngineTexture("Data\\Button2.GIF", "Data\\Button_m.GIF");
  p.Tex.Bar = Tex_LoadFromFile("Data\\Top.JPG", -1, kFlagsPlain);
  Tex_LoadMaskFromFile("Data\\Font1.gif");
  p.Tex.MenuFont = Text_LoadFontFromFile("Data\\w_512.GIF", "Data\\Font1.ofi", -1, kFlagsMasked);
}

void LoadBackgroundTextures() {
  TProgram& p = State();
  p.Tex.Backdrop = LoadTexture("Data\\bg.JPG");
  p.Tex.Sky = LoadTexture("Data\\w_512.GIF", "Data\\Sky_m.JPG");
  Pattern_Set(p.Tex.Sky.pattern, 2, 4);
}

void AddSky() {
  TProgram& p = State();
  // Needs the sky texture with its pattern set, so LoadBackgroundTextures has to run first.
  // DrawBackground finds the sky again through SkyId.
  p.SkyId = Sky_Add(p.Tex.Sky, 15, 95, 128.0f, 64.0f, 800, 600, 0.0005f);
}

void DrawBackground() {
  TProgram& p = State();
  Camera_Set(0, 0);
  const float w = static_cast<float>(p.Settings.ScreenW);
  const float h = static_cast<float>(p.Settings.ScreenH);
  // Centred and larger than the screen: 1200 by 720 on a screen of 800 by 600.
  Draw2D_Sprite(p.Tex.Backdrop, w / 2, h / 2, w * 1.5f, h * 1.2f, 0, 0, 1.0f, 0.5f);
  DrawMoon();
  Sky_Draw(p.SkyId);
}

void DrawCursor() {
  TProgram& p = State();
  gl::PushMatrix();
  // The push and pop confine this shift to the pointer; without them later drawing would move with
  // the mouse.
  gl::Translatef(Mouse_X() + 16.0f, Mouse_Y() + 16.0f);
  Draw2D_ESprite(Mouse_Down(1) ? p.Tex.CursorDown : p.Tex.Cursor, 0, 16);
  gl::PopMatrix();
}

void CreateRocket() {
  State().ZExpl = tZExpl();
  LaunchRocket();
}

void LaunchRocket() {
  TProgram& p = State();
  tZExpl& r = p.ZExpl;
  r.X = p.Settings.ScreenW / 2.0f;
  r.Y = static_cast<float>(p.Settings.ScreenH);
  // Y grows downwards, so a negative angle flies up. Below(90) gives 0 to 89, hence -45 to -134
  // degrees; a draw of 45 is -90, straight up with DX 0 and DY -5. The speed is 5 pixels a step in
  // every direction.
  const double a = (-45.0 - Rng().Below(90)) * std::numbers::pi / 180.0;
  r.DX = static_cast<float>(std::cos(a) * 5);
  r.DY = static_cast<float>(std::sin(a) * 5);
  // A fuse of 22 to 36. StepRocket burns 0.5 a step down to 1, so 22 lasts 42 moves (210 pixels)
  // and 36 lasts 70 (350 pixels).
  r.Fuse = static_cast<float>(Rng().Below(15) + 22);
  const QelRGB c = Int2RGB(kFireworkColours[Rng().Below(6)]);
  r.R = c.r;
  r.G = c.g;
  r.B = c.b;
}

void StepRocket() {
  TProgram& p = State();
  tZExpl& r = p.ZExpl;
  if (r.Fuse > 1) {
    r.Fuse -= 0.5f;
    r.X += r.DX;
    r.Y += r.DY;
  } else {
    // The burst must be added before the relaunch, since LaunchRocket overwrites the position and
    // colour that r refers to.
    Expl_Add(p.Tex.Burst, r.X, r.Y, static_cast<float>(Rng().Below(128) + 128), r.R, r.G, r.B, 1);
    LaunchRocket();
  }
}

void DrawRocket() {
  TProgram& p = State();
  // Tints the rocket's sprite with the colour its burst will get; Color_Clear at the end keeps the
  // tint off whatever is drawn next.
  Color_Use(p.ZExpl.R, p.ZExpl.G, p.ZExpl.B);
  Draw2D_Sprite(p.Tex.Burst, p.ZExpl.X, p.ZExpl.Y, 64, 64, 0, 1, 1.0f, 0.5f);
  Expl_Draw(1);
  Color_Clear();
}

}  // namespace krt
