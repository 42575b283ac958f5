// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program of minebot: the engine procedures and the four screens (splash, main menu,
// records, game). The engine calls back into plain procedures, so they reach the
// program's state through State(): one ProgramState made afresh by every GameMain, so
// that a test process can run the game several times.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ini.h"
#include "minebot/campaign.h"
#include "minebot/field.h"
#include "minebot/files.h"
#include "minebot/gui_engine.h"
#include "minebot/settings.h"
#include "minebot/sound.h"
#include "zetra/zetra_api.h"

namespace minebot {

inline constexpr const char* kCaption = "Mekkan v0.6 ZPLK relase";
inline constexpr const char* kEngineLibrary = "zetra.dll";
constexpr int W = kScreenW;
constexpr int H = kScreenH;
constexpr int kUpdateMs = 25;
constexpr std::int32_t kTextureFlags = 266;  // smooth when stretched or turned

enum ScreenState : std::uint8_t { kSplash = 0, kMainMenu = 1, kRecords = 2, kGame = 3 };

// The engine's virtual keys the game reads.
enum Vk : int {
  kVkEscape = 27,
  kVkSpace = 32,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40
};

// Sounds of the game (the clicks of the menus and the bar, the field's effects).
struct Sounds {
  GameSound dig, mineBlast, chainBlast, click, clickRelease, levelDone;
};
void PlayIfOn(GameSound& sound);

// Splash.
struct SplashState {
  ZE_Texture* texture = nullptr;
  int logoStage = 0;
  int logoTicks = 0;
  bool logoFadingOut = false;
};

// Main menu.
struct MenuState {
  ZE_Rect topPanel{};
  ZE_Rect bottomPanel{};
  int topPanelHeight = 20;     // 20..110
  int bottomPanelHeight = 20;  // 20..80
  int nameLabel = -1, nameEdit = -1, fullScreenBox = -1, soundBox = -1;
  int startButton = -1, recordsButton = -1, exitButton = -1;
  bool startRequested = false;
  bool recordsRequested = false;
  // Why the last game could not be played, shown on the menu until it is built again.
  std::string notice;
};

struct RecordsState {
  bool backRequested = false;
  int backButton = -1;
};

// Game screen.
struct BarButton {
  ZE_Rect rect{};
  bool hover = false;
};
enum BarButtonIndex { kBarMenu = 0, kBarPause = 1, kBarRestart = 2, kBarQuit = 3 };

// One game from "Начать игру" on: every game starts from a fresh one, fading in.
struct GameScreenState {
  Campaign campaign;
  TField field;
  bool gameRunning = false;
  bool gamePaused = false;
  bool fadingOut = false;
  bool fadingIn = true;
  bool exitToMenu = false;
  std::array<BarButton, 4> barButtons{{{{10, H - 70, 140, 70}},
                                       {{160, H - 70, 105, 70}},
                                       {{275, H - 70, 220, 70}},
                                       {{895, H - 70, 119, 70}}}};
};

// The bar pictures.
enum BarPicture {
  kBarRight,
  kBarRightFocus,
  kBarLeft,
  kBarLeftFocus,
  kBarBody,
  kBarBodyFocus,
  kBarLabels,
  kBarPictureCount
};

struct ProgramState {
  // For the whole run: the options and the score table (read at the start, written at the
  // end), what was loaded at the start, and the GUI engine.
  common::IniDocument ini;  // the one INI document, as the engine holds one
  bool fullScreen = false;
  bool soundOn = false;
  std::string playerName;  // UTF-8
  ScoreTable scoreTable{};
  GuiColours guiColours{};
  ZE_Font* guiFont = nullptr;
  ZE_Texture* cursorTexture = nullptr;
  ZE_Texture* backgroundTexture = nullptr;
  ZE_Texture* shadowTexture = nullptr;
  Sounds sounds;
  std::vector<ZE_Texture*> tileSet;  // the field's tiles
  std::array<ZE_Texture*, kBarPictureCount> barPictures{};
  CGUIEngine gui;               // its elements are built again for every screen
  bool startFailed = false;     // the tiles could not be loaded: the run ends as a failure
  std::uint8_t eventCount = 0;  // levels of a campaign, from the events file
  // The engine's camera the field is drawn through, made for the first level: a fresh
  // one per level or game would pile up in the engine for the whole run.
  ZE_Camera* camera = nullptr;

  // Per screen: which one shows, the fade over it, and what each keeps while it shows
  // (made afresh whenever its screen is built).
  std::uint8_t screenState = kSplash;
  std::uint8_t fadeLevel = 0;
  SplashState splash;
  MenuState menu;
  RecordsState records;

  // Per game: replaced by every "Начать игру" (the field with every level).
  GameScreenState game;
};

// The running program's state, made afresh by every GameMain.
ProgramState& State();

// The program entry: loads the engine, reads the options, runs the engine's loop.
int GameMain();

// Screens.
void BuildMainMenu();
void BuildRecords();
void StartSplash();
void EndSplash();
// Starts a new campaign; false (and back on the menu, saying why) when its first level
// cannot be played.
bool EnterGameScreen();
void UpdateGameScreen();
void DrawGameScreen();
// Leaves the game screen for the main menu at once, with `notice` shown there.
void LeaveGameToMenu(std::string notice = {});

// The field.
LoadResult LoadTileSet(const char* path);
void DrawField(const TField& field);
// Cells of the field that lie in the window with the camera where it is, one more on each
// side for the effects that reach out of their cell.
struct CellRange {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};
CellRange VisibleCells(const TField& field);

}  // namespace minebot
