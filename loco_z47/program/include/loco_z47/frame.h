// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program around the rules: it opens the engine library by name, runs the 10 ms
// update and the drawing of the three screens (logo, menu, game), keeps the score table
// and the menu, and saves the table at the end.
//
// All of it is one record per run, public so that tests (which run the unmodified
// GameMain headless) can look at what the player would see.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/random.h"
#include "loco_z47/game.h"
#include "loco_z47/scores.h"
#include "zengl/zengl_api.h"

namespace loco_z47 {

struct TRoundButton {
  float x = 0, y = 0, w = 0, h = 0;            // the caption is centred in this box
  float circleX = 0, circleY = 0, radius = 0;  // what the mouse has to be inside
  bool visible = true;
  bool disabled = false;
  bool hover = false;
  bool toggled = false;  // flipped by every click
  bool held = false;
  std::uint8_t frame = 0;  // 0 until the first update
  std::string caption;
  float captionScale = 0.8f;
  float captionStep = 1;  // letter spacing, before scaling
};

struct TFadePanel {
  bool visible = false;
  float alpha = 0;  // 0..255 in steps of 5
};

struct TAboutLine {
  std::string text;
  float width = 0;
  float scale = 1;
  float x = 0;
};

// The menu's buttons, in the order of this table.
enum ButtonId : int {
  kNewGameButton,
  kContinueButton,
  kScoresButton,
  kCreditsButton,
  kExitButton,
  kLevel1Button,
  kLevel2Button,
  kLevel3Button,
  kButtonCount
};

struct TResources {
  zglPTexture logo = nullptr, bricks = nullptr, path = nullptr, land = nullptr, train = nullptr,
              button = nullptr, buttonSmall = nullptr, head = nullptr, coach = nullptr,
              pathCorner = nullptr, gameLogo = nullptr, bonus = nullptr, explosion = nullptr;
  zglPFont font = nullptr;
  zglPSound music = nullptr;
};

struct TProgram {
  // For the whole run: the generator, what was loaded at the start, the score table.
  struct TRun {
    common::Rng rng;
    // Where each game's mines draw a fresh seed from (TGame::mineSeed), or none.
    std::uint64_t (*mineSeed)() = nullptr;
    TResources res;
    TTopLines topLines{};
    // The table came from the file; only then may the exit write it back.
    bool scoresLoaded = false;
    // What ended the program early (a message box said why); GameMain returns 1.
    bool failed = false;
  };

  // Per game: the rules' record of it (its gameState also says which screen shows),
  // made afresh by every game started.
  struct TPlay {
    std::unique_ptr<TGame> game = std::make_unique<TGame>();  // 110 KB: never on a stack
    zglTCamera2D camera{0, 0, 0, 1, 1};                       // the engine's copy of game->camera
  };

  // Per screen: the logo's countdown, the menu's buttons, panels, credits and caret, and
  // the pointer as the last update read it.
  struct TScreens {
    float logoTimer = 255;
    std::array<TRoundButton, kButtonCount> buttons{};
    TFadePanel newGamePanel, scoresPanel, creditsPanel;
    std::array<TAboutLine, 7> aboutLines{};
    std::uint8_t caretAlpha = 0;
    float pointerX = 0, pointerY = 0;
  };

  TRun run;
  TPlay play;
  TScreens screen;
};

// A text of the program in the player's language, in the engine's code page 1251.
std::string Translated(const char* source);

// The running program's state (a fresh one at every GameMain).
TProgram& State();
// A game about to start: a fresh per-game record, its mines seeded as the run says.
void NewPlay();

// The program entry: returns when the window has closed; 1 when the engine library or
// the score table could not be loaded (a message box has said so), else 0. Games are
// dealt from the clock.
int GameMain();
// The same with a fixed seed (tests, benchmarks).
int RunLoco(std::uint64_t seed);

// ---- what the engine calls ----
void OnLoad();
void UpdateTick();
void OnDraw();
void OnExit();
void OnActivate(bool active);

// ---- the screens ----
void LoadResources();
void LogoTick();
void DrawLogo();

void SetUpMenu();
void SetUpCredits();
void MenuTick();
void DrawMenu();
void UpdateButton(TRoundButton& b);
void DrawButton(const TRoundButton& b);
void DrawSmallButton(const TRoundButton& b);
// Offers a finished game's score to the table and starts typing the name when it enters.
void InsertScore(std::int32_t score);

void DrawGame();

// What the screens do when a tick of play paused or ended the game.
void GamePaused();
void GameEnded();

}  // namespace loco_z47
