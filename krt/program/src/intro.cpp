// SPDX-License-Identifier: GPL-3.0-or-later
// The intro (moon, growing logo, the line under it) and the win screen.
#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "gl/immediate.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

namespace {

// Steps and draws the two screens around the game. UpdateIntro moves the counters in TIntro
// through a delay, the logo's growth, a hold and the spin-out, and then calls GoToMenu; DrawIntro,
// DrawLogo and DrawMoon only read those counters, so a threshold changed in one place has to be
// matched in the other. The win screen keeps no counters here and waits for a key.
int RoundInt(float v) {
  return common::RoundHalfEven(v);
}

// The logo stretched over (x, y, w, h) and turned about its centre. Spinning out, it grows
// to many times the window; a renderer without a GPU would turn all of it each frame, so
// only the part that can reach the window (a square round the window's centre, which is
// also the logo's) is drawn, with the same texture coordinates it has in the whole.
void DrawLogo(float x, float y, float w, float h, int alpha, float angle) {
  TProgram& p = State();
  // Half the window's diagonal plus 2, so a square with this half-side covers the window at any
  // angle: 800x600 gives 500 + 2 = 502.
  const float reach = std::hypot(p.Settings.ScreenW / 2.0f, p.Settings.ScreenH / 2.0f) + 2;
  if (w <= 2 * reach && h <= 2 * reach) {
    SSprite_Draw(p.Tex.Logo, x, y, w, h, alpha, angle, ZE_FX_BLEND);
    return;
  }
  if (!p.Tex.Logo || p.Tex.Logo->id == 0 || w <= 0 || h <= 0) return;
  const float cx = x + w / 2, cy = y + h / 2;
  const float hx = std::min(w / 2, reach), hy = std::min(h / 2, reach);
  // The share of the texture shown on either side of its middle: with w = 2008 and a reach of 502,
  // u is 0.25 and the quad spans 0.25 to 0.75.
  const float u = hx / w, v = hy / h;
  const float a = angle * 3.14159265f / 180;
  const float cs = std::cos(a), sn = std::sin(a);
  const float corners[4][4] = {{-hx, -hy, 0.5f - u, 0.5f - v},
                               {hx, -hy, 0.5f + u, 0.5f - v},
                               {hx, hy, 0.5f + u, 0.5f + v},
                               {-hx, hy, 0.5f - u, 0.5f + v}};
  gl::BindTexture(gl::TEXTURE_2D, p.Tex.Logo->id);
  gl::Enable(gl::TEXTURE_2D);
  gl::Color4ub(255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
  gl::Begin(gl::QUADS);
  for (const auto& c : corners) {
    gl::TexCoord2f(c[2], c[3]);
    gl::Vertex2f(cx + c[0] * cs - c[1] * sn, cy + c[0] * sn + c[1] * cs);
  }
  gl::End();
  gl::Disable(gl::TEXTURE_2D);
  // Unbinds the texture and goes back to opaque white, so later drawing does not inherit the
  // logo's alpha.
  gl::BindTexture(gl::TEXTURE_2D, 0);
  gl::Color4f(1, 1, 1, 1);
}

}  // namespace

void UpdateIntro() {
  TIntro& in = State().Intro;
  if (in.MoonAlpha > 0) {
    in.MoonAlpha -= 0.005f;
  } else if (!in.IntroMusicStarted) {
    PlayIntroMusic();
    in.IntroMusicStarted = true;
  }
  // IntroWait has two uses: it first counts down to 14 as a delay, then times the growth, where
  // each reset to 4 makes the logo gain 2 on every fifth update.
  if (in.IntroWait >= 15) {
    --in.IntroWait;
  } else {
    if (in.TextAlpha < 255) in.TextAlpha += 0.5f;
    if (in.LogoSize < 128) {
      if (in.IntroWait < 1) {
        in.IntroWait = 4;
        in.LogoSize += 2;
      } else {
        --in.IntroWait;
      }
    } else if (in.IntroHold > 2) {
      --in.IntroHold;
    } else {
      in.LogoAngle += 15;
      in.LogoSize += 40;
      // The 0.5 added above still applies below 255, so the fade loses 3 per update; at 5 or less
      // the intro ends.
      if (in.TextAlpha > 5)
        in.TextAlpha -= 3.5f;
      else
        GoToMenu();
    }
  }
  if (Key_Press(kEscape)) GoToMenu();
}

void DrawIntro() {
  TProgram& p = State();
  const float w = static_cast<float>(p.Settings.ScreenW);
  const float h = static_cast<float>(p.Settings.ScreenH);
  if (p.Intro.IntroHold < 115) {
    const std::string line = TrCp("представляет");
    const float width = Text_GetWidth(p.Tex.MenuFont, line.c_str(), 1.2f, 0);
    Text_Draw(p.Tex.MenuFont, (w - width) / 2, (h + 140) / 2, line.c_str(), 1.2f, 0,
              RoundInt(p.Intro.TextAlpha), 15);
  }
  if (p.Intro.IntroWait < 15) {
    const float size = p.Intro.LogoSize;
    DrawLogo((w - size) / 2, h / 2 - size, static_cast<float>(RoundInt(size)),
             static_cast<float>(RoundInt(2 * size)), RoundInt(p.Intro.TextAlpha),
             p.Intro.LogoAngle);
  }
}

void DrawMoon() {
  TProgram& p = State();
  if (p.Screen != kIntro || p.Intro.LogoAngle != 0) return;
  const float x = p.Settings.ScreenW / 2.0f;
  const float y = p.Settings.ScreenH / 2.4f;
  Draw2D_Sprite(p.Tex.MoonLit, x, y, 128, 128, 0, 0, 1.0f, 0.5f);
  // Drawn over MoonLit, which shows through as MoonAlpha falls; at 0.005 per update, a drop of 1.0
  // takes 200 updates.
  if (p.Intro.MoonAlpha > 0)
    Draw2D_Sprite(p.Tex.Moon, x, y, 128, 128, 0, 0, p.Intro.MoonAlpha, 0.5f);
}

void UpdateWin() {
  Expl_Work();
  StepRocket();
  // Sets the screen directly instead of calling GoToMenu, so PlayMusic is not called here.
  if (Key_Press(kEscape) || Key_Press(kSpace) || Key_Press(kEnter)) State().Screen = kMenu;
}

void DrawWin() {
  TProgram& p = State();
  DrawRocket();
  const float w = static_cast<float>(p.Settings.ScreenW);
  const float h = static_cast<float>(p.Settings.ScreenH);
  const std::string congratulations = TrCp("Поздравляю, вы прошли игру!");
  const std::string press = TrCp("нажмите Enter!");
  const std::string pressWidth = TrCp("нажмите Enter");
  const float cw = Text_GetWidth(p.Tex.MenuFont, congratulations.c_str(), 1.5f, 0);
  Text_Draw(p.Tex.MenuFont, (w - cw) / 2, (h - 128) / 2, congratulations.c_str(), 1.5f, 0, 255,
            0xFFFFFF);
  // Measured without the exclamation mark, so the words are centred and the mark hangs out to the
  // right.
  const float pw = Text_GetWidth(p.Tex.MenuFont, pressWidth.c_str(), 0.9f, 0);
  Text_Draw(p.Tex.MenuFont, (w - pw) / 2, h - 64, press.c_str(), 0.9f, 0, 255, 0xFFFFFF);
}

}  // namespace krt
