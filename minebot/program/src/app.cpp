// SPDX-License-Identifier: GPL-3.0-or-later
// The program: its entry, the four engine procedures, the splash, the main menu and the
// records screen.
#include "core/app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "core/message.h"
#include "minebot/game.h"
#include "zetra/zetra.h"

namespace minebot {

using namespace zetra;
using common::i18n::Tr;

namespace {

// Runs the program as a set of screens that share one ProgramState. GameMain prepares that state,
// registers three engine procedures and the update timer, and hands control to the engine;
// InitProc then loads pictures, sounds and tiles before the splash starts. From there each timer
// tick goes to the update function of the current screen, and each frame to its draw function,
// with screenState choosing both. Buttons only raise request flags; the update function darkens
// the screen through fadeLevel and switches once it is dark. QuitProc writes options and scores
// back at shutdown.
constexpr const char* kClick = "data\\sfx\\buttonclick.ogg";
constexpr const char* kClickRelease = "data\\sfx\\buttonclickrelease.ogg";
constexpr std::uint32_t kCheckBoxCaption = 0xC8936D;
constexpr std::uint32_t kNoticeColour = 0xFFB040;
constexpr int kSplashSize = 512;

// There is a state before the first run as well, so the screens can be drawn without
// the engine's loop (benchmarks).
std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();

int Trunc(float v) {
  return static_cast<int>(v);  // toward zero
}

// Measures in the GUI font, so it gives useful widths only after InitProc has loaded that font;
// the menu and records layouts depend on it.
float Tw(const std::string& text) {
  return TextWidth(State().guiFont, text);
}

// A picture that fails to load is reported on stderr and its texture is returned all the same, so
// the game starts without it. Only a failing tile list stops the start.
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
  ProgramState& st = State();
  // The comparison comes before the subtraction because fadeLevel is unsigned and would wrap below
  // zero. With a step of 7, level 7 goes to 0 and level 8 goes to 1.
  st.fadeLevel = st.fadeLevel < step + 1 ? 0 : static_cast<std::uint8_t>(st.fadeLevel - step);
}

// Once a screen has been asked to leave (`requested`), it darkens by 15 a tick; true when
// it is dark, and the caller moves on to the next screen.
bool FadedOut(bool requested) {
  if (!requested) return false;
  ProgramState& st = State();
  // Testing for 240 before adding keeps the byte from overflowing, since 239 + 15 is 254. The menu
  // and records screens call FadeDown(7) first in every tick, so their net gain is 8: from a clear
  // screen the stored levels run 15, 23, 31 up to 247, and the 31st tick returns true.
  if (st.fadeLevel >= 240) {
    st.fadeLevel = 255;
    return true;
  }
  st.fadeLevel += 15;
  return false;
}

// The slots of guiColours are fixed by position, so this order has to agree with the one
// ReadColours fills. Call it before the element is moved into the GUI engine.
void ApplyColours(CGUIElement& e) {
  ProgramState& st = State();
  e.colourNormal = st.guiColours[0];
  e.colourBorder = st.guiColours[1];
  e.colourDisabled = st.guiColours[2];
  e.colourFocused = st.guiColours[3];
  e.colourMouseIn = st.guiColours[4];
  e.colourPressed = st.guiColours[5];
}

void DrawBackdrop() {
  ProgramState& st = State();
  SSprite_Draw(st.backgroundTexture, 0, 0, 1024, 768, 255, 0, ZE_FX_BLEND);
  SSprite_Draw(st.shadowTexture, 0, 0, W, H + 2, 255, 0, ZE_FX_BLEND);
}

// ---------------------------------------------------------------------------------------
// Splash

void UpdateSplash() {
  ProgramState& st = State();
  // Skipping sets the fade to 0, so the menu appears at once, whereas EndSplash leaves the screen
  // black and lets the menu fade in.
  if (Key_Press(kVkEscape) || Key_Press(kVkSpace)) {
    Tex_Free(&st.splash.texture);
    st.fadeLevel = 0;
    BuildMainMenu();
    st.screenState = kMainMenu;
    return;
  }
  // The logo appears as the darkness drops from 255 by 4 a tick, reaching 0 on the 64th. Only
  // fully clear ticks are counted, and the 121st starts the fade-out.
  if (!st.splash.logoFadingOut) {
    FadeDown(4);
    if (st.fadeLevel == 0) ++st.splash.logoTicks;
    if (st.splash.logoTicks > 120) st.splash.logoFadingOut = true;
  }
  // This is a separate test, not an else, so the fade-out begins in the same tick that ends the
  // waiting. The level climbs by 4 to 252 and is then set to 255 at once; after that logoTicks
  // counts on from 121 to 136, which holds the screen black for 15 ticks before EndSplash.
  if (st.splash.logoFadingOut) {
    if (st.fadeLevel < 250) st.fadeLevel += 4;
    if (st.fadeLevel == 255)
      ++st.splash.logoTicks;
    else if (st.fadeLevel > 250)
      st.fadeLevel = 255;
    if (st.splash.logoTicks > 135) EndSplash();
  }
}

void DrawSplash() {
  ProgramState& st = State();
  if (st.splash.logoStage == 2)
    SSprite_Draw(st.splash.texture, W / 2 - kSplashSize / 2, H / 2 - kSplashSize / 2, kSplashSize,
                 kSplashSize, 255, 0, ZE_FX_BLEND);
}

// ---------------------------------------------------------------------------------------
// Main menu

// A panel grows while the mouse is in it and shrinks back when it leaves; true when its
// height changed.
bool SlidePanel(const ZE_Rect& rect, int& height, int limit) {
  // The hit test uses the rectangle as the caller last stored it, so the caller must copy a
  // changed height back into it. The area that keeps a panel open therefore grows and shrinks with
  // the panel.
  const bool in =
      Col_PointInAABB(static_cast<float>(Mouse_X()), static_cast<float>(Mouse_Y()), &rect) != 0;
  // Heights move in steps of 5 from 20, and the limits 110 and 80 are whole steps away, so a panel
  // lands exactly on its limit. The top one needs 18 ticks to open, the bottom one 12.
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
  ProgramState& st = State();
  FadeDown(7);
  if (FadedOut(st.menu.startRequested)) {
    // EnterGameScreen returns false after it has already rebuilt the menu with a notice. The
    // rebuilt MenuState no longer has startRequested set, so a failed start is not tried again on
    // the next tick.
    if (EnterGameScreen()) st.screenState = kGame;
    return;
  }
  if (FadedOut(st.menu.recordsRequested)) {
    BuildRecords();
    st.screenState = kRecords;
    return;
  }
  if (SlidePanel(st.menu.topPanel, st.menu.topPanelHeight, 110)) {
    st.menu.topPanel.h = static_cast<float>(st.menu.topPanelHeight);
    // The label and the edit hang from the panel's lower edge. At height 20 they sit at -85 and
    // -50, above the window, as BuildMainMenu placed them; at 110 they reach 5 and 40.
    st.gui.Element(st.menu.nameLabel)->y = static_cast<float>(st.menu.topPanelHeight - 105);
    st.gui.Element(st.menu.nameEdit)->y = static_cast<float>(st.menu.topPanelHeight - 70);
  }
  if (SlidePanel(st.menu.bottomPanel, st.menu.bottomPanelHeight, 80)) {
    st.menu.bottomPanel.h = static_cast<float>(st.menu.bottomPanelHeight);
    st.menu.bottomPanel.y = static_cast<float>(H - st.menu.bottomPanelHeight);
    st.gui.Element(st.menu.fullScreenBox)->y =
        static_cast<float>(H - st.menu.bottomPanelHeight + 20);
    st.gui.Element(st.menu.soundBox)->y = static_cast<float>(H - st.menu.bottomPanelHeight + 50);
  }
  st.gui.Update();
  // The places kept in st.menu belong to the menu's own element list, so the edit may be touched
  // only while the menu is still the current screen.
  if (st.screenState != kMainMenu) return;
  CGUIElement* edit = st.gui.Element(st.menu.nameEdit);
  // The edit is centred by the name as it stood before this tick's typing, because playerName
  // takes the new caption only afterwards. The position follows a keystroke one tick later.
  edit->x = static_cast<float>(W / 2 - Trunc(Tw(st.playerName)) / 2);
  st.playerName = edit->caption;
}

void DrawMainMenu() {
  ProgramState& st = State();
  DrawBackdrop();
  const ZE_Rect& t = st.menu.topPanel;
  const ZE_Rect& b = st.menu.bottomPanel;
  const int top = st.menu.topPanelHeight, bottom = st.menu.bottomPanelHeight;
  const float y0 = static_cast<float>(Trunc(H / 2.0f - 60));
  Pr2D_Rect(t.x, 0, t.w, top, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(t.x + 10, 0, t.w - 20, top - 10, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x, H - bottom, b.w, bottom, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x + 10, H - bottom + 10, b.w - 20, bottom - 10, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x, y0 - 90, b.w, 260, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(b.x + 10, y0 - 80, b.w - 20, 240, 0x000000, 80, ZE_PR2D_FILL);
  if (!st.menu.notice.empty()) {
    const float tw = Tw(st.menu.notice);
    Pr2D_Rect(W / 2.0f - tw / 2 - 16, y0 + 190, tw + 32, 44, 0x000000, 170, ZE_PR2D_FILL);
    DrawText(st.guiFont, std::round(W / 2.0f - tw / 2), y0 + 198, st.menu.notice, 1, 0, 255,
             kNoticeColour);
  }
  st.gui.Draw();
}

// ---------------------------------------------------------------------------------------
// Records

void UpdateRecords() {
  ProgramState& st = State();
  FadeDown(7);
  if (FadedOut(st.records.backRequested)) {
    BuildMainMenu();
    st.screenState = kMainMenu;
    return;
  }
  st.gui.Update();
}

void DrawRecords() {
  DrawBackdrop();
  Pr2D_Rect(200, 120, W - 400, H - 240, 0x000000, 80, ZE_PR2D_FILL);
  Pr2D_Rect(210, 130, W - 420, H - 260, 0x000000, 120, ZE_PR2D_FILL);
  State().gui.Draw();
}

// ---------------------------------------------------------------------------------------
// Engine procedures

void InitProc() {
  ProgramState& st = State();
  st.guiFont = Text_LoadFontFromFile("data\\GUI\\fonts\\GUIFont.tga",
                                     "data\\GUI\\fonts\\GUIFontInfo.ofi", -1, kTextureFlags);
  if (!st.guiFont || !st.guiFont->id) std::fprintf(stderr, "minebot: the GUI font did not load\n");
  st.cursorTexture = LoadPicture("data\\GUI\\cursor.bmp", 0x808080);
  st.backgroundTexture = LoadPicture("data\\GUI\\fon\\Robofon_4.jpg", 0xFFFFFF);
  st.shadowTexture = LoadPicture("data\\sprites\\effects\\Shadow_64.tga", -1);
  guiMouse = GuiMouse{};
  guiMouse.cursorTexture = st.cursorTexture;
  st.fadeLevel = 0;
  // These three reads go through the one shared ini document; each loads its own file into it
  // before taking values out.
  st.guiColours = ReadColours(st.ini);
  st.eventCount = ReadEventCount(st.ini);
  st.scoreTable = ReadScores(st.ini);
  InitSound();
  LoadSound(st.sounds.dig, std::string(kSoundDig), false, 1);
  LoadSound(st.sounds.mineBlast, std::string(kSoundMineBlast), false, 1);
  LoadSound(st.sounds.chainBlast, std::string(kSoundChainBlast), false, 1);
  LoadSound(st.sounds.click, kClick, false, 1);
  LoadSound(st.sounds.clickRelease, kClickRelease, false, 1);
  LoadSound(st.sounds.levelDone, std::string(kSoundLevelDone), false, 1);
  // The order here is the index into barPictures, and DrawBar picks pictures by the kBar
  // constants, so the two must change together.
  static constexpr const char* kBar[kBarPictureCount] = {
      "data\\gui\\menu\\Menu_board_r.tga", "data\\gui\\menu\\Menu_board_focus_r.tga",
      "data\\gui\\menu\\Menu_board_l.tga", "data\\gui\\menu\\Menu_board_focus_l.tga",
      "data\\gui\\menu\\Menu_body.tga",    "data\\gui\\menu\\Menu_body_focus.tga",
      "data\\gui\\menu\\Menu_normal.tga"};
  for (int i = 0; i < kBarPictureCount; ++i) st.barPictures[i] = LoadPicture(kBar[i], -1);
  if (LoadResult r = LoadTileSet(std::string(kTileListPath).c_str()); !r) {
    // Without its tiles no level can be drawn: say why and end before anything shows.
    std::fprintf(stderr, "minebot: %s\n", r.message.c_str());
    core::ShowMessage(Tr("Ошибка"),
                      common::i18n::Fill(Tr("Игра не может начаться: %1"), {r.message}));
    // GameMain reads this flag after ZE_Init returns and turns an otherwise normal exit into
    // status 1.
    st.startFailed = true;
    ZE_Quit();
    return;
  }
  st.screenState = kSplash;
  StartSplash();
}

void DrawProc() {
  ProgramState& st = State();
  switch (st.screenState) {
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
  // The fade goes over everything the screen has drawn, its GUI included, so it must stay last.
  // fadeLevel is used directly as the opacity of black: 0 shows the screen, 255 hides it.
  Pr2D_Rect(0, 0, W, H, 0x000000, st.fadeLevel, ZE_PR2D_FILL);
}

// Fades, panels and the game advance only here, once per timer tick, so their speeds are counted
// in ticks and do not depend on how often DrawProc runs.
void UpdateProc() {
  switch (State().screenState) {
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
  ProgramState& st = State();
  // The files are the only thing the player keeps: a failed write is said, not swallowed.
  std::string failed;
  std::string error;
  // Both writes are attempted even if the first one fails, and the failures are gathered into one
  // message with a line for each file.
  if (!WriteOptions(st.ini, Options{st.playerName, st.soundOn, st.fullScreen}, &error))
    failed += std::string(kOptionsWritePath) + ": " + error + "\n";
  if (!WriteScores(st.ini, st.scoreTable, &error))
    failed += std::string(kScoresWritePath) + ": " + error + "\n";
  if (!failed.empty()) {
    std::fprintf(stderr, "minebot: could not save\n%s", failed.c_str());
    core::ShowMessage(
        Tr("Ошибка"),
        common::i18n::Fill(Tr("Не удалось сохранить настройки и рекорды:\n%1"), {failed}),
        core::MessageKind::kWarning);
  }
  if (st.soundOn) FreeSound();
  st.gui.RemoveAll();
}

}  // namespace

// GameMain replaces the object behind this reference at the start of each run, so a reference must
// not be kept from one run to the next.
ProgramState& State() {
  return *state;
}

void PlayIfOn(GameSound& sound) {
  if (State().soundOn) PlaySound(sound);
}

void StartSplash() {
  ProgramState& st = State();
  // Assigning a whole SplashState also resets the tick counter and the fade-out flag. Stage 2 is
  // the only one DrawSplash paints.
  st.splash =
      SplashState{.texture = Tex_LoadFromFile("data\\GUI\\logo\\splash1.jpg", -1, kTextureFlags),
                  .logoStage = 2};
  st.fadeLevel = 255;
}

void EndSplash() {
  ProgramState& st = State();
  st.splash.logoStage = 3;
  Tex_Free(&st.splash.texture);
  // The menu takes over from a black screen and UpdateMainMenu brings it up with FadeDown.
  st.fadeLevel = 255;
  st.splash.logoFadingOut = false;
  BuildMainMenu();
  st.screenState = kMainMenu;
}

void BuildMainMenu() {
  ProgramState& st = State();
  // No notice, nothing asked for, both panels shut.
  st.menu = MenuState{};
  // The panels are as wide as the longer check box caption asks (in Russian the sound's);
  // the background leaves them a slot in its hazard bands that wide.
  const float captionWidth = std::max(Tw(Tr("Отключить звук")), Tw(Tr("На весь экран")));
  // The panel adds 51 pixels on either side of the caption: a caption 200 wide gives a panel 302
  // wide that starts 151 left of the centre.
  st.menu.bottomPanel = {static_cast<float>(W / 2 - Trunc(captionWidth) / 2 - 51), H - 20.0f,
                         captionWidth + 102, 20};
  st.menu.topPanel = {static_cast<float>(W / 2 - Trunc(st.menu.bottomPanel.w / 2)), -1,
                      st.menu.bottomPanel.w, 20};
  // This drops the elements of the previous screen. The places stored in st.menu below are valid
  // from here until the next Clear.
  st.gui.Clear();

  const int y0 = Trunc(H / 2.0f - 60);
  auto button = [&st](const std::string& caption, int y, CGUIElement::ButtonHook onClick) {
    const float tw = Tw(caption);
    auto b = NewButton(nullptr, nullptr, st.guiFont, caption,
                       static_cast<float>(Trunc(W / 2.0f - tw / 2 - 10)), static_cast<float>(y),
                       tw + 20, 40, std::move(onClick));
    // The colours go on before the move, because b is empty once Add has taken the element.
    ApplyColours(*b);
    return st.gui.Add(std::move(b));
  };
  // The hook only records the request. The GUI is rebuilt later by UpdateMainMenu, outside
  // gui.Update, so the button is not destroyed while its own hook is running.
  st.menu.startButton = button(Tr("Начать игру"), y0 - 60, [](int, CGUIElement&, CGUIElement*) {
    PlayIfOn(State().sounds.click);
    State().menu.startRequested = true;
  });
  st.menu.recordsButton = button(Tr("Рекорды"), y0, [](int, CGUIElement&, CGUIElement*) {
    PlayIfOn(State().sounds.clickRelease);
    State().menu.recordsRequested = true;
  });
  st.menu.exitButton =
      button(Tr("Выход"), y0 + 100, [](int, CGUIElement&, CGUIElement*) { ZE_Quit(); });

  const std::string name = Tr("Ваше имя:");
  st.menu.nameLabel = st.gui.Add(
      NewLabel(nullptr, st.guiFont, name, static_cast<float>(W / 2 - Trunc(Tw(name)) / 2), -85));
  auto edit = NewEdit(nullptr, nullptr, st.guiFont,
                      static_cast<float>(W / 2 - Trunc(Tw(st.playerName)) / 2), -50,
                      Tw(st.playerName) + 5, 40, st.playerName, kMaxNameLength);
  edit->textColour = 0x000000;
  st.menu.nameEdit = st.gui.Add(std::move(edit));

  // Both check boxes start below the window's lower edge; UpdateMainMenu moves them into view as
  // the bottom panel slides open, to H - 60 and H - 30 at its full height of 80.
  auto full = NewCheckBox(nullptr, nullptr, st.guiFont, st.menu.bottomPanel.x + 30, H + 20, 16, 16,
                          Tr("На весь экран"), st.fullScreen);
  full->textColour = kCheckBoxCaption;
  full->onChange = [](bool c, CGUIElement&, CGUIElement*) {
    PlayIfOn(State().sounds.clickRelease);
    State().fullScreen = c;
    ZE_ChangeScreenOptions(W, H, 32, 0, c, 0);
    // On the way back from full screen the window needs its place on the desktop again.
    if (!c) CentreWindow();
  };
  st.menu.fullScreenBox = st.gui.Add(std::move(full));

  // The caption offers to turn the sound off, so a ticked box means soundOn is false, both here
  // and in the hook.
  auto mute = NewCheckBox(nullptr, nullptr, st.guiFont, st.menu.bottomPanel.x + 30, H + 50, 16, 16,
                          Tr("Отключить звук"), !st.soundOn);
  mute->textColour = kCheckBoxCaption;
  mute->onChange = [](bool c, CGUIElement&, CGUIElement*) {
    PlayIfOn(State().sounds.clickRelease);  // still on when it is being switched off
    // The flag changes after the click has been played, so switching the sound off is heard and
    // switching it on is silent.
    State().soundOn = !c;
  };
  st.menu.soundBox = st.gui.Add(std::move(mute));
}

void BuildRecords() {
  ProgramState& st = State();
  st.records = RecordsState{};
  st.gui.Clear();
  // Labels sit 64 pixels apart, at 136, 72 and 8 above the middle of the window. Their places are
  // not stored because nothing changes them later.
  for (int i = 1; i <= 3; ++i) {
    const tScore& s = st.scoreTable[static_cast<std::size_t>(i - 1)];
    const std::string text = s.name + " - " + std::to_string(s.value);
    st.gui.Add(NewLabel(nullptr, st.guiFont, text,
                        static_cast<float>(M_Round(W / 2.0f - Tw(text) / 2)),
                        static_cast<float>(M_Round(H / 2.0f - 200 + 64 * i))));
  }
  const std::string back_caption = Tr("Назад");
  auto back = NewButton(nullptr, nullptr, st.guiFont, back_caption, 260, H - 230,
                        Tw(back_caption) + 20, 40, [](int, CGUIElement&, CGUIElement*) {
                          PlayIfOn(State().sounds.clickRelease);
                          State().records.backRequested = true;
                        });
  ApplyColours(*back);
  st.records.backButton = st.gui.Add(std::move(back));
}

int GameMain() {
  // The desktop's language, before the first message or picture.
  common::i18n::Init("minebot", common::i18n::LocaleFolders());
  // The library must be loaded before the first engine call below.
  if (!LoadZetra(kEngineLibrary)) return ReportZetraMissing();
  // Every run starts from nothing: tests run the program several times in one process.
  state = std::make_unique<ProgramState>();
  guiMouse = GuiMouse{};
  ProgramState& st = *state;
  // Options are read before the window exists because fullScreen goes into ZE_SetScreenOptions.
  const Options options = ReadOptions(st.ini);
  // A name from the file can be longer than the edit box accepts, so it is cut to the same limit.
  st.playerName = common::Utf8Prefix(options.playerName, kMaxNameLength);
  st.soundOn = options.soundOn;
  st.fullScreen = options.fullScreen;
  Timer_Create(UpdateProc, kUpdateMs, 1);
  // The procedures are registered before ZE_Init, which is what sets them running.
  ZE_RegProcedure(ZE_PROC_FRAME, DrawProc);
  ZE_RegProcedure(ZE_PROC_INIT, InitProc);
  ZE_RegProcedure(ZE_PROC_SHUTDOWN, QuitProc);
  ZE_SetScreenOptions(W, H, 32, 0, st.fullScreen, 0);
  ZE_SetWndName(common::Utf8ToCp1251(Tr(kCaption)).c_str());
  ZE_ShowCursor(0);
  CentreWindow();
  const int status = ZE_Init(16, 0);
  // An error status from the engine is passed on as it is; startFailed matters only when the
  // engine itself reports 0.
  return status == 0 && st.startFailed ? 1 : status;
}

}  // namespace minebot
