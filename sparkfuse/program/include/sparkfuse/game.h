// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program: start-up, resources, the per-step update and the per-frame drawing that
// switch between the menu and the field, all handed to the Murga engine's loop.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "murga/murga.h"
#include "sparkfuse/field.h"
#include "sparkfuse/files.h"
#include "sparkfuse/menu.h"
#include "sparkfuse/nfa_font.h"
#include "sparkfuse/particles.h"

namespace sparkfuse {

inline constexpr char kCaption[] = "Sparkfuse";
inline constexpr char kTexturePack[] = "data/texpack1.mpx";
inline constexpr char kFontFile[] = "data/font.nfa";
inline constexpr std::int8_t kTextSpacing = -2;
inline constexpr int kLineCount = 10;
// Virtual keys of the keyboard's play.
inline constexpr int kKeyEnter = 13, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39,
                     kKeyDown = 40;

struct Textures {
  TTexture font = 0, cellsOpen = 0, cellsClose = 0, flag = 0, bg = 0, timer = 0, c4 = 0, boom = 0,
           logo = 0;
};

struct BackLine {
  bool leftward = false;
  float x = 0;
  float speed = 0;  // pixels per update step
  std::uint8_t thickness = 1;
};

// For the whole run: the generator, what was loaded at the start, the background lines,
// and the particle engine and surroundings the field's rules are handed.
struct RunState {
  explicit RunState(std::uint64_t seed) : rng(seed) {}
  RunState(const RunState&) = delete;  // env refers to members
  RunState& operator=(const RunState&) = delete;

  common::Rng rng;
  bool soundOn = false;
  // A resource could not be loaded: the loop is ending and nothing more is drawn.
  bool failed = false;
  std::array<TSound, 6> sounds{};  // in SoundId order
  Textures tex;
  BitmapFont font;
  std::array<BackLine, kLineCount> lines{};
  TPartEngine particles;
  FieldEnv env{rng, particles};
  // The player's files, read at the start and written as they change.
  Settings settings;
  Statistics stats;
  // Where the mouse stood at the last step: a move hides the keyboard's highlights.
  int lastMouseX = -1, lastMouseY = -1;
  bool mouseMoved = false;  // in this step
};

// Per screen: the menu and its page, or the field when inMenu is false.
struct ScreenState {
  bool inMenu = true;
  TMenu menu;
  std::uint8_t menuPage = kPageMain;
  // The button the arrow keys highlight, counted from the top of the page; -1: none.
  int highlight = -1;
  // In this step: that button, and whether Enter was let go.
  const TButton* highlighted = nullptr;
  bool enterReleased = false;
};

// Per game: the field and what its last step asked the program to do; a mode chosen in
// the menu replaces all of it.
struct PlayState {
  TMinesField field;
  FieldOutput out;
  // The won game's figures, shown beside the field.
  bool showResult = false;
  GameResult result;
};

// Everything the program keeps; made afresh at every start so a test process can run
// the game several times.
struct GameState {
  explicit GameState(std::uint64_t seed) : run(seed) {}
  RunState run;
  ScreenState screen;
  PlayState play;
};

// The running program's state; valid from the start of RunSparkfuse until the next one.
GameState& State();

// The program's entry: randomness seeded from the clock.
int GameMain();
// The same with a fixed seed (tests, benchmarks, screenshots).
int RunSparkfuse(std::uint64_t seed);

// The procedures registered with the engine.
void InitProc();
void LoadProc();
void UpdateProc();
void DrawProc();
void ExitProc();

// Every sound of the program goes through here: nothing plays when sound is off.
void PlaySound(TSound handle);
void PlaySound(SoundId id);
// Starts a field of `mode` and leaves the menu.
void StartField(int mode);

void DrawText(const BitmapFont& font, std::string_view text, std::int8_t spacing, float x, float y);
// UTF-8 text in the program's spacing with the program's font, whose glyphs are code page
// 1251's.
void DrawText(std::string_view text, float x, float y);
std::uint16_t TextWidth(std::string_view text);
// A number with a fixed count of decimals, as the analysis prints it.
std::string FixedText(double value, int decimals);
// The same with the decimal mark of the player's language, as the screens show it.
std::string ShownNumber(double value, int decimals);
// Every text drawn from now on is added to `texts` in UTF-8 (none once it is null); for tests.
void RecordDrawnTexts(std::vector<std::string>* texts);

// The field on screen: reading the engine's input, carrying out what a step asks for,
// and drawing.
FieldInput ReadFieldInput();
void CarryOut(const FieldOutput& out);
void DrawField();

void InitLine(BackLine& line);
void UpdateLine(BackLine& line);
void DrawLine(const BackLine& line);

}  // namespace sparkfuse
