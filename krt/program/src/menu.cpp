// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: five main buttons under a title page, the level list and the options page.
#include <cmath>

#include "common/rounding.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

namespace {

// Layout values are single-precision sums, rounded half to even: a position of 66.5
// goes to 66, one of 67.5 to 68.
std::int32_t R(float v) {
  return common::RoundHalfEven(v);
}

// Entry 0 is empty because the main buttons are counted from 1, as are the level and option
// buttons.
const char* const kMainCaptions[6] = {"", "Новая игра", "Вернуться", "Загрузить", "Опции", "Выход"};
const char* const kOptionCaptions[9] = {"",
                                        "800x600",
                                        "1024x768",
                                        "1280x800",
                                        "1280x1024",
                                        "В окне",
                                        "Вертикальная синхронизация",
                                        "Применить",
                                        "Отмена"};
// Rows 1 to 4 belong to option buttons 1 to 4 and actions 31 to 34, so their order must stay that
// of kOptionCaptions; row 0 only keeps the indexes aligned.
constexpr std::int32_t kResolutions[5][2] = {
    {0, 0}, {800, 600}, {1024, 768}, {1280, 800}, {1280, 1024}};

}  // namespace

// Works out every rectangle from the window size and the number of levels and returns a new menu;
// the level captions are left to RebuildMenu. Option buttons 5 and 6 are placed from button 1, and
// 7 and 8 from button 6, so the blocks have to stay in this order.
tMenu LayOutMenu(std::int32_t screenW, std::int32_t screenH, std::int32_t lastLevel) {
  tMenu m;
  const float s = screenW / 6.0f;
  for (int i = 1; i <= 5; ++i) {
    tMenuButton& b = m.MainButtons[i];
    // At 800x600 s is 133.33, so button 1 gets X 67, Y 533, W 125 and H 44.
    b.X = R(i * s - s / 2);
    b.Y = R(screenH - s / 2);
    b.W = R(s - 8);
    b.H = R(s / 3);
    b.Caption = TrCp(kMainCaptions[i]);
  }
  const float s2 = 2 * s;
  // The left column fills first: 7 levels give half = 4, so 1 to 4 go left and 5 to 7 go right.
  const int half = lastLevel / 2 + 1;
  // One slot more than there are levels, since slot 0 stays unused; a negative lastLevel counts as
  // 0.
  m.LevelButtons.resize(static_cast<std::size_t>(std::max(0, lastLevel)) + 1);
  for (int i = 1; i <= lastLevel; ++i) {
    tMenuButton& b = m.LevelButtons[i];
    if (i <= half) {
      b.X = R(screenW / 2.0f - s2);
      b.Y = R(i * s2 / 5);
    } else {
      b.X = R(screenW / 2.0f) + 8;
      b.Y = R((i - half) * s2 / 5);
    }
    b.W = R(s2 - 16);
    b.H = R(s2 / 6);
  }
  const float s3 = screenW / 5.0f;
  for (int i = 1; i <= 4; ++i) {
    tMenuButton& b = m.OptionButtons[i];
    b.X = R(i * s3 - s3 / 2);
    b.Y = R(s3 / 2);
    b.W = R(s3 - 16);
    b.H = R(s3 / 5.5f);
  }
  const float s4 = screenW / 2.2f;
  for (int i = 5; i <= 6; ++i) {
    tMenuButton& b = m.OptionButtons[i];
    b.X = R((screenW - s4) / 2);
    b.Y = R((s4 / 10 + 8) * (i - 4) + (m.OptionButtons[1].Y + 8));
    b.W = R(s4 - 16);
    b.H = R(s4 / 10);
  }
  const float s5 = screenW / 3.0f;
  for (int i = 7; i <= 8; ++i) {
    tMenuButton& b = m.OptionButtons[i];
    // The top lies 3.5 button heights below the top of button 6: at 800x600 that is 36 * 3.5 + 177
    // = 303.
    b.Y = R(m.OptionButtons[6].H * 3.5f + m.OptionButtons[6].Y);
    b.W = R(s5 - 16);
    b.H = R(s5 / 7);
  }
  m.OptionButtons[7].X = R(screenW / 2.0f - s5);
  m.OptionButtons[8].X = R(screenW / 2.0f + 16);
  for (int i = 1; i <= 8; ++i) m.OptionButtons[i].Caption = TrCp(kOptionCaptions[i]);
  return m;
}

void RebuildMenu() {
  TProgram& p = State();
  p.Menu = LayOutMenu(p.Settings.ScreenW, p.Settings.ScreenH, p.LastLevel);
  for (int i = 1; i <= p.LastLevel; ++i)
    p.Menu.LevelButtons[i].Caption = TrCp(p.Levels[i].Title.c_str());
  // Has to come before RefreshOptionCaptions, which marks the resolution equal to the pending
  // size.
  p.PendingW = p.Settings.ScreenW;
  p.PendingH = p.Settings.ScreenH;
  RefreshOptionCaptions(p.Menu);
}

void RefreshOptionCaptions(tMenu& menu) {
  TProgram& p = State();
  // Starts again from the plain captions, so marks from an earlier call do not pile up.
  for (int i = 1; i <= 8; ++i) menu.OptionButtons[i].Caption = TrCp(kOptionCaptions[i]);
  for (int i = 1; i <= 4; ++i)
    if (p.PendingW == kResolutions[i][0] && p.PendingH == kResolutions[i][1])
      menu.OptionButtons[i].Caption = "&" + menu.OptionButtons[i].Caption + "&";
  if (p.Settings.Fullscreen) menu.OptionButtons[5].Caption = TrCp("& Полноэкранный режим #");
  if (p.Settings.VSync) menu.OptionButtons[6].Caption = "& " + menu.OptionButtons[6].Caption + " &";
}

// Stores the hover state that DrawButton reads as well as returning it, so it must run for each
// shown button on each update, or an old highlight would stay. The edges do not count: X 67 and W
// 125 are hit from 68 to 191.
bool ButtonHit(tMenuButton& b) {
  const std::int32_t x = Mouse_X();
  const std::int32_t y = Mouse_Y();
  b.Hover = b.X < x && x < b.X + b.W && b.Y < y && y < b.Y + b.H;
  return b.Hover;
}

void DrawButton(const tMenuButton& b) {
  TProgram& p = State();
  SSprite_Draw(b.Hover ? p.Tex.ButtonHover : p.Tex.Button, static_cast<float>(b.X),
               static_cast<float>(b.Y), static_cast<float>(b.W), static_cast<float>(b.H), 255, 0,
               ZE_FX_BLEND);
  const float width = Text_GetWidth(p.Tex.MenuFont, b.Caption.c_str(), 0.9f, 0);
  // Centres the caption in the button, with a fixed 24 taken as the height of the text.
  Text_Draw(p.Tex.MenuFont, b.X + (b.W - width) / 2, b.Y + (b.H - 24) / 2.0f, b.Caption.c_str(),
            0.9f, 0, 255, 0xFFFFFF);
}

void DrawMenu() {
  TProgram& p = State();
  for (int i = 1; i <= 5; ++i) DrawButton(p.Menu.MainButtons[i]);
  switch (p.MenuPage) {
    case kTitlePage:
      SSprite_Draw(p.Tex.Title, (p.Settings.ScreenW - 512) / 2.0f, p.Settings.ScreenH / 2.0f - 128,
                   512, 128, 255, 0, ZE_FX_BLEND);
      break;
    case kLevelPage:
      for (int i = 1; i <= p.LastLevel; ++i) DrawButton(p.Menu.LevelButtons[i]);
      break;
    case kOptionsPage:
      for (int i = 1; i <= 8; ++i) DrawButton(p.Menu.OptionButtons[i]);
      break;
  }
}

void UpdateMenu() {
  TProgram& p = State();
  // Codes are 11 to 15 for the main buttons, 20 for a level and 31 to 38 for the options. The
  // loops below do not stop at a hit, because ButtonHit also has to clear the other buttons'
  // highlights.
  int action = 0;
  int level = 1;
  for (int i = 1; i <= 5; ++i)
    if (ButtonHit(p.Menu.MainButtons[i])) action = 10 + i;
  if (p.MenuPage == kLevelPage) {
    for (int i = 1; i <= p.LastLevel; ++i)
      if (ButtonHit(p.Menu.LevelButtons[i])) {
        action = 20;
        level = i;
      }
  } else if (p.MenuPage == kOptionsPage) {
    for (int i = 1; i <= 8; ++i)
      if (ButtonHit(p.Menu.OptionButtons[i])) action = 30 + i;
  }
  // Hovering alone already sets an action; it is carried out only on a click.
  if (action > 0 && Mouse_Press(1)) {
    PlaySound(kSoundClick);
    switch (action) {
      case 11:
        // NewGame leaves LevelIndex alone, so this starts the current level with a fresh set of
        // charges.
        NewGame(p.Game);
        p.Screen = kPlay;
        p.GameStarted = true;
        break;
      case 12:
        if (p.GameStarted) p.Screen = kPlay;
        break;
      case 13:
        p.MenuPage = kLevelPage;
        break;
      case 14:
        p.MenuPage = kOptionsPage;
        break;
      case 15:
        ZE_Quit();
        break;
      case 20:
        p.LevelIndex = level;
        NewGame(p.Game);
        p.Screen = kPlay;
        p.GameStarted = true;
        break;
      case 31:
      case 32:
      case 33:
      case 34:
        p.PendingW = kResolutions[action - 30][0];
        p.PendingH = kResolutions[action - 30][1];
        break;
      case 35:
        // Changes Settings at once but not the window: action 37 passes it to the engine, and
        // action 38 drops it by reading the file again.
        p.Settings.Fullscreen = !p.Settings.Fullscreen;
        break;
      case 36:
        p.Settings.VSync = !p.Settings.VSync;
        break;
      case 37:
        ApplyScreenOptions();
        break;
      case 38:
        ReadSettings();
        p.PendingW = p.Settings.ScreenW;
        p.PendingH = p.Settings.ScreenH;
        p.MenuPage = kTitlePage;
        break;
    }
    // An option click may have changed the pending size or a switch, and the captions show both.
    if (action > 30) RefreshOptionCaptions(p.Menu);
  }
  if (Key_Press(kEscape)) {
    if (p.GameStarted)
      p.Screen = kPlay;
    else
      p.MenuPage = kTitlePage;
  }
}

}  // namespace krt
