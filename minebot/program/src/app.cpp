// The program: its entry, the four engine procedures, the splash, the main menu and the
// records screen.
#include "core/app.h"

#include <cmath>
#include <cstdio>

#include "common/cp1251.h"
#include "core/message.h"
#include "minebot/game.h"
#include "zetra/zetra.h"

namespace minebot {

using namespace zetra;

std::uint8_t screenState = kSplash;
std::uint8_t fadeLevel = 0;
bool fullScreen = false;
bool soundOn = false;
std::string playerName;
GuiColours guiColours{};
ZE_Font* guiFont = nullptr;
ZE_Texture* cursorTexture = nullptr;
ZE_Texture* backgroundTexture = nullptr;
ZE_Texture* shadowTexture = nullptr;
CGUIEngine gui;
ScoreTable scoreTable{};
common::IniDocument ini;
Sounds sounds;
SplashState splash;
MenuState menu;
RecordsState records;

namespace {

constexpr const char* kClick = "data\\sfx\\buttonclick.ogg";
constexpr const char* kClickRelease = "data\\sfx\\buttonclickrelease.ogg";
constexpr std::uint32_t kCheckBoxCaption = 0xC8936D;
constexpr std::uint32_t kNoticeColour = 0xFFB040;
constexpr int kSplashSize = 512;

int Trunc(float v) {
  return static_cast<int>(v);  // toward zero
}

float Tw(const std::string& text) {
  return TextWidth(guiFont, text);
}

ZE_Texture* LoadPicture(const char* path, std::int32_t colourKey) {
  ZE_Texture* t = Tex_LoadFromFile(path, colourKey, kTextureFlags);
  if (!t || !t->id) std::fprintf(stderr, "minebot: picture %s did not load\n", path);
  return t;
}

void CentreWindow() {
  const core::Size desktop = core::DesktopSize();
  ZE_SetWndPosition(desktop.width / 2 - W / 2, desktop.height / 2 - H / 2);
}

// A fade that lowers the darkness by `step`, down to 0.
void FadeDown(int step) {
  fadeLevel = fadeLevel < step + 1 ? 0 : static_cast<std::uint8_t>(fadeLevel - step);
}

void ApplyColours(CGUIElement& e) {
  e.colourNormal = guiColours[0];
  e.colourBorder = guiColours[1];
  e.colourDisabled = guiColours[2];
  e.colourFocused = guiColours[3];
  e.colourMouseIn = guiColours[4];
  e.colourPressed = guiColours[5];
}

void DrawBackdrop() {
  SSprite_Draw(backgroundTexture, 0, 0, 1024, 768, 255, 0, ZE_FX_BLEND);
  SSprite_Draw(shadowTexture, 0, 0, W, H + 2, 255, 0, ZE_FX_BLEND);
}

// ---------------------------------------------------------------------------------------
// Splash

void UpdateSplash() {
  if (Key_Press(kVkEscape) || Key_Press(kVkSpace)) {
    Tex_Free(&splash.texture);
    fadeLevel = 0;
    BuildMainMenu();
    screenState = kMainMenu;
    return;
  }
  if (!splash.logoFadingOut) {
    FadeDown(4);
    if (fadeLevel == 0) ++splash.logoTicks;
    if (splash.logoTicks > 120) splash.logoFadingOut = true;
  }
  if (splash.logoFadingOut) {
    if (fadeLevel < 250) fadeLevel += 4;
    if (fadeLevel == 255)
      ++splash.logoTicks;
    else if (fadeLevel > 250)
      fadeLevel = 255;
    if (splash.logoTicks > 135) EndSplash();
  }
}

void DrawSplash() {
  if (splash.logoStage == 2)
    SSprite_Draw(splash.texture, W / 2 - kSplashSize / 2, H / 2 - kSplashSize / 2, kSplashSize,
                 kSplashSize, 255, 0, ZE_FX_BLEND);
}

// ---------------------------------------------------------------------------------------
// Main menu

// A panel grows while the mouse is in it and shrinks back when it leaves; true when its
// height changed.
bool SlidePanel(const ZE_Rect& rect, int& height, int limit) {
  const bool in =
      Col_PointInAABB(static_cast<float>(Mouse_X()), static_cast<float>(Mouse_Y()), &rect) != 0;
  if (in && height < limit) {
    height += 5;
    return true;
  }
  if (!in && height > 20) {
    height -= 5;
    return true;
  }
  return false;
}

void UpdateMainMenu() {
  FadeDown(7);
  if (menu.startRequested) {
    if (fadeLevel >= 240) {
      fadeLevel = 255;
      if (EnterGameScreen()) screenState = kGame;
      return;
    }
    fadeLevel += 15;
  }
  if (menu.recordsRequested) {
    if (fadeLevel >= 240) {
      fadeLevel = 255;
      BuildRecords();
      screenState = kRecords;
      return;
    }
    fadeLevel += 15;
  }
  if (SlidePanel(menu.topPanel, menu.topPanelHeight, 110)) {
    menu.topPanel.h = static_cast<float>(menu.topPanelHeight);
    gui.Element(menu.nameLabel)->y = static_cast<float>(menu.topPanelHeight - 105);
    gui.Element(menu.nameEdit)->y = static_cast<float>(menu.topPanelHeight - 70);
  }
  if (SlidePanel(menu.bottomPanel, menu.bottomPanelHeight, 80)) {
    menu.bottomPanel.h = static_cast<float>(menu.bottomPanelHeight);
    menu.bottomPanel.y = static_cast<float>(H - menu.bottomPanelHeight);
    gui.Element(menu.fullScreenBox)->y = static_cast<float>(H - menu.bottomPanelHeight + 20);
    gui.Element(menu.soundBox)->y = static_cast<float>(H - menu.bottomPanelHeight + 50);
  }
  gui.Update();
  if (screenState != kMainMenu) return;
  CGUIElement* edit = gui.Element(menu.nameEdit);
  edit->x = static_cast<float>(W / 2 - Trunc(Tw(playerName)) / 2);
  playerName = edit->caption;
}

void DrawMainMenu() {
  DrawBackdrop();
  const ZE_Rect& t = menu.topPanel;
  const ZE_Rect& b = menu.bottomPanel;
  const int top = menu.topPanelHeight, bottom = menu.bottomPanelHeight;
  const float y0 = static_cast<float>(Trunc(H / 2.0f - 60));
  Pr2D_Rect(t.x, 0, t.w, top, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(t.x + 10, 0, t.w - 20, top - 10, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x, H - bottom, b.w, bottom, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x + 10, H - bottom + 10, b.w - 20, bottom - 10, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x, y0 - 90, b.w, 260, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x + 10, y0 - 80, b.w - 20, 240, 0x000000, 80, ZE_PR2D_FILL);
  if (!menu.notice.empty()) {
    const float tw = Tw(menu.notice);
    Pr2D_Rect(W / 2.0f - tw / 2 - 16, y0 + 190, tw + 32, 44, 0x000000, 170, ZE_PR2D_FILL);
    DrawText(guiFont, std::round(W / 2.0f - tw / 2), y0 + 198, menu.notice, 1, 0, 255,
             kNoticeColour);
  }
  gui.Draw();
}

// ---------------------------------------------------------------------------------------
// Records

void UpdateRecords() {
  FadeDown(7);
  if (records.backRequested) {
    if (fadeLevel >= 240) {
      fadeLevel = 255;
      BuildMainMenu();
      screenState = kMainMenu;
      return;
    }
    fadeLevel += 15;
  }
  gui.Update();
}

void DrawRecords() {
  DrawBackdrop();
  Pr2D_Rect(200, 120, W - 400, H - 240, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(210, 130, W - 420, H - 260, 0x000000, 120, ZE_PR2D_FILL);
  gui.Draw();
}

// ---------------------------------------------------------------------------------------
// Engine procedures

void InitProc() {
  guiFont = Text_LoadFontFromFile("data\\GUI\\fonts\\GUIFont.tga",
                                  "data\\GUI\\fonts\\GUIFontInfo.ofi", -1, kTextureFlags);
  if (!guiFont || !guiFont->id) std::fprintf(stderr, "minebot: the GUI font did not load\n");
  cursorTexture = LoadPicture("data\\GUI\\cursor.bmp", 0x808080);
  backgroundTexture = LoadPicture("data\\GUI\\fon\\Robofon_4.jpg", 0xFFFFFF);
  shadowTexture = LoadPicture("data\\sprites\\effects\\Shadow_64.tga", -1);
  guiMouse = GuiMouse{};
  guiMouse.cursorTexture = cursorTexture;
  fadeLevel = 0;
  guiColours = ReadColours(ini);
  game.campaign.eventCount = ReadEventCount(ini);
  scoreTable = ReadScores(ini);
  InitSound();
  LoadSound(sounds.dig, std::string(kSoundDig), false, 1);
  LoadSound(sounds.mineBlast, std::string(kSoundMineBlast), false, 1);
  LoadSound(sounds.chainBlast, std::string(kSoundChainBlast), false, 1);
  LoadSound(sounds.click, kClick, false, 1);
  LoadSound(sounds.clickRelease, kClickRelease, false, 1);
  LoadSound(sounds.levelDone, std::string(kSoundLevelDone), false, 1);
  static constexpr const char* kBar[kBarPictureCount] = {
      "data\\gui\\menu\\Menu_board_r.tga", "data\\gui\\menu\\Menu_board_focus_r.tga",
      "data\\gui\\menu\\Menu_board_l.tga", "data\\gui\\menu\\Menu_board_focus_l.tga",
      "data\\gui\\menu\\Menu_body.tga",    "data\\gui\\menu\\Menu_body_focus.tga",
      "data\\gui\\menu\\Menu_normal.tga"};
  for (int i = 0; i < kBarPictureCount; ++i) barPictures[i] = LoadPicture(kBar[i], -1);
  if (LoadResult r = LoadTileSet(std::string(kTileListPath).c_str()); !r) {
    // Without its tiles no level can be drawn: say why and end before anything shows.
    std::fprintf(stderr, "minebot: %s\n", r.message.c_str());
    core::ShowMessage("Ошибка", "Игра не может начаться: " + r.message);
    ZE_Quit();
    return;
  }
  screenState = kSplash;
  StartSplash();
}

void DrawProc() {
  switch (screenState) {
    case kSplash:
      DrawSplash();
      break;
    case kMainMenu:
      DrawMainMenu();
      break;
    case kRecords:
      DrawRecords();
      break;
    case kGame:
      DrawGameScreen();
      break;
  }
  Pr2D_Rect(0, 0, W, H, 0x000000, fadeLevel, ZE_PR2D_FILL);
}

void UpdateProc() {
  switch (screenState) {
    case kSplash:
      UpdateSplash();
      break;
    case kMainMenu:
      UpdateMainMenu();
      break;
    case kRecords:
      UpdateRecords();
      break;
    case kGame:
      UpdateGameScreen();
      break;
  }
}

void QuitProc() {
  // The files are the only thing the player keeps: a failed write is said, not swallowed.
  std::string failed;
  std::string error;
  if (!WriteOptions(ini, Options{playerName, soundOn, fullScreen}, &error))
    failed += std::string(kOptionsWritePath) + ": " + error + "\n";
  if (!WriteScores(ini, scoreTable, &error))
    failed += std::string(kScoresWritePath) + ": " + error + "\n";
  if (!failed.empty()) {
    std::fprintf(stderr, "minebot: could not save\n%s", failed.c_str());
    core::ShowMessage("Ошибка", "Не удалось сохранить настройки и рекорды:\n" + failed,
                      core::MessageKind::kWarning);
  }
  if (soundOn) FreeSound();
  gui.RemoveAll();
}

void ResetProgramState() {
  screenState = kSplash;
  fadeLevel = 0;
  guiColours = {};
  guiFont = nullptr;
  cursorTexture = backgroundTexture = shadowTexture = nullptr;
  gui.RemoveAll();
  guiMouse = GuiMouse{};
  scoreTable = {};
  sounds = Sounds{};
  splash = SplashState{};
  menu = MenuState{};
  records = RecordsState{};
  game = GameScreenState{};
  tileSet.clear();
  barPictures = {};
}

}  // namespace

void PlayIfOn(GameSound& sound) {
  if (soundOn) PlaySound(sound);
}

void StartSplash() {
  splash.texture = Tex_LoadFromFile("data\\GUI\\logo\\splash1.jpg", -1, kTextureFlags);
  splash.logoStage = 2;
  fadeLevel = 255;
  splash.logoFadingOut = false;
  splash.logoTicks = 0;
}

void EndSplash() {
  splash.logoStage = 3;
  Tex_Free(&splash.texture);
  fadeLevel = 255;
  splash.logoFadingOut = false;
  BuildMainMenu();
  screenState = kMainMenu;
}

void BuildMainMenu() {
  menu.notice.clear();
  menu.startRequested = menu.recordsRequested = false;
  const float soundWidth = Tw("Отключить звук");
  menu.bottomPanelHeight = 20;
  menu.bottomPanel = {static_cast<float>(W / 2 - Trunc(soundWidth) / 2 - 51), H - 20.0f,
                      soundWidth + 102, 20};
  menu.topPanelHeight = 20;
  menu.topPanel = {static_cast<float>(W / 2 - Trunc(menu.bottomPanel.w / 2)), -1,
                   menu.bottomPanel.w, 20};
  gui.Clear();

  const int y0 = Trunc(H / 2.0f - 60);
  auto button = [](const std::string& caption, int y, CGUIElement::ButtonHook onClick) {
    const float tw = Tw(caption);
    auto b = NewButton(nullptr, nullptr, guiFont, caption,
                       static_cast<float>(Trunc(W / 2.0f - tw / 2 - 10)), static_cast<float>(y),
                       tw + 20, 40, std::move(onClick));
    ApplyColours(*b);
    return gui.Add(std::move(b));
  };
  menu.startButton = button("Начать игру", y0 - 60, [](int, CGUIElement&, CGUIElement*) {
    PlayIfOn(sounds.click);
    menu.startRequested = true;
  });
  menu.recordsButton = button("Рекорды", y0, [](int, CGUIElement&, CGUIElement*) {
    PlayIfOn(sounds.clickRelease);
    menu.recordsRequested = true;
  });
  menu.exitButton = button("Выход", y0 + 100, [](int, CGUIElement&, CGUIElement*) { ZE_Quit(); });

  menu.nameLabel = gui.Add(NewLabel(
      nullptr, guiFont, "Ваше имя:", static_cast<float>(W / 2 - Trunc(Tw("Ваше имя:")) / 2), -85));
  auto edit =
      NewEdit(nullptr, nullptr, guiFont, static_cast<float>(W / 2 - Trunc(Tw(playerName)) / 2), -50,
              Tw(playerName) + 5, 40, playerName, kMaxNameLength);
  edit->textColour = 0x000000;
  menu.nameEdit = gui.Add(std::move(edit));

  auto full = NewCheckBox(nullptr, nullptr, guiFont, menu.bottomPanel.x + 30, H + 20, 16, 16,
                          "На весь экран", fullScreen);
  full->textColour = kCheckBoxCaption;
  full->onChange = [](bool c, CGUIElement&, CGUIElement*) {
    PlayIfOn(sounds.clickRelease);
    fullScreen = c;
    ZE_ChangeScreenOptions(W, H, 32, 0, c, 0);
    if (!c) CentreWindow();
  };
  menu.fullScreenBox = gui.Add(std::move(full));

  auto mute = NewCheckBox(nullptr, nullptr, guiFont, menu.bottomPanel.x + 30, H + 50, 16, 16,
                          "Отключить звук", !soundOn);
  mute->textColour = kCheckBoxCaption;
  mute->onChange = [](bool c, CGUIElement&, CGUIElement*) {
    PlayIfOn(sounds.clickRelease);  // still on when it is being switched off
    soundOn = !c;
  };
  menu.soundBox = gui.Add(std::move(mute));
}

void BuildRecords() {
  records.backRequested = false;
  gui.Clear();
  for (int i = 1; i <= 3; ++i) {
    const tScore& s = scoreTable[static_cast<std::size_t>(i - 1)];
    const std::string text = s.name + " - " + std::to_string(s.value);
    gui.Add(NewLabel(nullptr, guiFont, text, static_cast<float>(M_Round(W / 2.0f - Tw(text) / 2)),
                     static_cast<float>(M_Round(H / 2.0f - 200 + 64 * i))));
  }
  auto back = NewButton(nullptr, nullptr, guiFont, "Назад", 260, H - 230, Tw("Назад") + 20, 40,
                        [](int, CGUIElement&, CGUIElement*) {
                          PlayIfOn(sounds.clickRelease);
                          records.backRequested = true;
                        });
  ApplyColours(*back);
  records.backButton = gui.Add(std::move(back));
}

int GameMain() {
  if (!LoadZetra(kEngineLibrary)) return ReportZetraMissing();
  ResetProgramState();
  const Options options = ReadOptions(ini);
  playerName = common::Utf8Prefix(options.playerName, kMaxNameLength);
  soundOn = options.soundOn;
  fullScreen = options.fullScreen;
  Timer_Create(UpdateProc, kUpdateMs, 1);
  ZE_RegProcedure(ZE_PROC_FRAME, DrawProc);
  ZE_RegProcedure(ZE_PROC_INIT, InitProc);
  ZE_RegProcedure(ZE_PROC_SHUTDOWN, QuitProc);
  ZE_SetScreenOptions(W, H, 32, 0, fullScreen, 0);
  ZE_SetWndName(kCaption);
  ZE_ShowCursor(0);
  CentreWindow();
  return ZE_Init(16, 0);
}

}  // namespace minebot
