// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program around the field: start-up, the engine's procedures and timer, the screens
// (intro, menu, play, win), the scenery and the sound. The engine calls back into plain
// procedures, so they reach the program's state through State(): one TProgram made
// afresh at every start, so a test process can run the game several times.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bass/bass.h"
#include "common/random.h"
#include "krt/files.h"
#include "krt/game_map.h"
#include "krt/setup.h"
#include "map/levels.h"
#include "qel/qel.h"
#include "zetra/zetra_api.h"

namespace krt {

// The program entry: returns when the engine's loop ends (0), or at once when the
// engine library or the settings file fail (non-zero, after a message box). The
// generator is seeded from the clock.
int GameMain();
// The same with a fixed seed (tests, benchmarks, screenshots).
int RunKrt(std::uint64_t seed);

// ---------------------------------------------------------------------------------------
// Settings and screens

// The engine's virtual keys the game reads.
enum KeyCode : int { kEnter = 13, kEscape = 27, kSpace = 32 };

enum ScreenKind : std::uint8_t { kIntro = 1, kMenu = 2, kPlay = 3, kWin = 4 };
enum MenuPageKind : std::uint8_t { kTitlePage = 1, kLevelPage = 2, kOptionsPage = 3 };

// Reads "Setup.ini" into Settings (defaults, written back, when it is missing or not
// ours). False when the defaults could not be written.
bool ReadSettings();
bool WriteSettings();
void ApplyScreenOptions();
void GoToMenu();

// ---------------------------------------------------------------------------------------
// Levels and the game

// Per game: a new game replaces it, so every game starts with one charge of each kind;
// every level fills the charges up to their maxima.
struct TGame {
  std::uint8_t Red = 0;
  std::uint8_t RedMax = 1;
  std::uint8_t Blue = 0;
  std::uint8_t BlueMax = 1;
};
// Per level: StartLevel replaces it once the level's map is read, so the view and the
// tool start afresh.
struct TLevelState {
  TMapOptions MapOptions;  // the map file's options, Found counted up during play
  TZoom Zoom;
  float CamX = 0, CamY = 0;
  std::int32_t Tool = 1;  // 1 open, 2 reveal spell armed
};
inline constexpr std::uint8_t kChargeLimit = 7;

void NewGame(TGame& game);
// Sets the level LevelIndex up in the program's map. False when the level's map could
// not be read (the program is then ending).
bool StartLevel(TGame& game);
void UpdateGame(TGame& game);
void DrawGame(TGame& game);
// An item whose pickup effect has just run out takes effect.
void ApplyItem(TGame& game, int kind);
void SetCellSize(float size);
void ResetCellSize();
// The range of columns and rows whose cells overlap the window (empty when none do).
struct TCellRange {
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};
TCellRange VisibleCells(const TMap& map);

// ---------------------------------------------------------------------------------------
// Menu

struct tMenuButton {
  std::int32_t X = 0, Y = 0, W = 0, H = 0;
  bool Hover = false;
  std::string Caption;  // code page 1251
};
struct tMenu {
  std::array<tMenuButton, 6> MainButtons;    // 1..5
  std::vector<tMenuButton> LevelButtons;     // 0..LastLevel, 0 never shown
  std::array<tMenuButton, 9> OptionButtons;  // 1..8
};

// The layout of every button for a screen of this size and this many levels.
tMenu LayOutMenu(std::int32_t screenW, std::int32_t screenH, std::int32_t lastLevel);
void RebuildMenu();
void RefreshOptionCaptions(tMenu& menu);
bool ButtonHit(tMenuButton& b);
void DrawButton(const tMenuButton& b);
void UpdateMenu();
void DrawMenu();

// ---------------------------------------------------------------------------------------
// Intro and win screen

struct TIntro {
  float MoonAlpha = 1.0f;
  std::uint16_t IntroWait = 280;
  std::uint16_t IntroHold = 270;
  float LogoSize = 16;
  float TextAlpha = 0;
  float LogoAngle = 0;
  bool IntroMusicStarted = false;
};
void UpdateIntro();
void DrawIntro();
void DrawMoon();
void UpdateWin();
void DrawWin();

// ---------------------------------------------------------------------------------------
// Textures, scenery, rocket

struct TTextures {
  QelTexture Cell, CellHot, Cover, Burst, Digits;
  std::array<QelTexture, 8> Item;  // 1..7
  QelTexture Cursor, CursorDown, Red, Blue, RedEmpty, BlueEmpty;
  QelTexture Spell, SpellHover, SpellArmed, MoonLit, Moon, Backdrop, Sky;
  ZE_Texture* Logo = nullptr;
  ZE_Texture* Title = nullptr;
  ZE_Texture* Button = nullptr;
  ZE_Texture* ButtonHover = nullptr;
  ZE_Texture* Bar = nullptr;
  ZE_Font* MenuFont = nullptr;
};

struct tZExpl {
  float X = 0, Y = 0, DX = 0, DY = 0, Fuse = 0;
  std::int32_t R = 0, G = 0, B = 0;
};
inline constexpr std::array<std::int32_t, 6> kFireworkColours = {0x0000FF, 0x00FF00, 0xFF0000,
                                                                 0xFFFF00, 0xFF00FF, 0x00FFFF};

void LoadGameTextures();
void LoadMenuTextures();
void LoadBackgroundTextures();
void AddSky();
void CreateRocket();
void LaunchRocket();
void StepRocket();
void DrawRocket();
void DrawBackground();
void DrawCursor();

// ---------------------------------------------------------------------------------------
// Sound

inline constexpr int kSoundHowl = 2;
inline constexpr int kSoundClick = 3;
inline constexpr int kSoundLastTreasure = 11;
inline constexpr int kIntroStream = 12;

void InitSound();
void PlaySound(int k);
void PlayIntroMusic();
void PlayMusic();
void StopMusic();

// ---------------------------------------------------------------------------------------
// The program's state

struct TProgram {
  explicit TProgram(std::uint64_t seed) : Rng(seed) {}

  // For the whole run: set up at the start, kept until the program ends.
  common::Rng Rng;
  // A fatal message was shown: nothing more is loaded or run.
  bool Stopping = false;
  TSettings Settings;  // ScreenW, ScreenH, ... as read from "Setup.ini"
  bool VSyncAtStart = false;
  std::vector<map::TLevel> Levels = std::vector<map::TLevel>(1);  // element 0 is empty
  std::int32_t LastLevel = 0;
  TTextures Tex;
  std::uint8_t SkyId = 0;
  bool SoundOK = false;
  std::array<HSTREAM, 13> Streams{};  // 1..11 sounds, 12 the intro tune
  // How often each stream was started, and the music pieces started: what a player
  // would have heard.
  std::array<int, 13> SoundPlays{};
  int MusicPlays = 0;
  std::string LastMusic;

  // The field: every level is set up in it, and running effects carry over into the
  // next level or game.
  TMap Map;
  // A game has been started ("Вернуться" goes back to it), and the level it plays, which
  // the next "Новая игра" starts again.
  bool GameStarted = false;
  std::int32_t LevelIndex = 1;  // 1..LastLevel

  // Per game and per level: NewGame and StartLevel replace them whole.
  TGame Game;
  TLevelState Level;

  // Per screen: which one shows, and what each keeps while it shows.
  std::uint8_t Screen = kIntro;
  std::uint8_t MenuPage = kTitlePage;
  // The menu's buttons, laid out again whenever the screen size changes, and the size
  // chosen on the options page before Apply.
  tMenu Menu;
  std::int32_t PendingW = 800, PendingH = 600;
  TIntro Intro;
  tZExpl ZExpl;  // the win screen's rocket
  // The play screen's pointer at the last update, and whether it is on the spell icon.
  float LastMouseX = 0, LastMouseY = 0;
  bool SpellHover = false;
};

// The running program's state; valid from the start of RunKrt until the next one.
TProgram& State();

// ---------------------------------------------------------------------------------------

// The generator of the run (Random(n) of every rule).
common::Rng& Rng();
// A message box, then the engine stops: for data the game cannot go on without.
void Fatal(const std::string& utf8Text);
// Texts are stored in code page 1251; the sources are UTF-8.
std::string Cp(const char* utf8);
// A source text in the player's language, in code page 1251.
std::string TrCp(const char* source);

}  // namespace krt
