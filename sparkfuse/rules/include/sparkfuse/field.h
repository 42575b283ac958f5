// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The minefield: one record updated once per engine step. The rules never touch the
// engine nor the disk: the frame hands in what the engine reported for this step
// (FieldInput) and carries out what the step asks for (FieldOutput: sounds, leaving to
// the menu, reading and writing the best times). The
// spark bursts of exploding mines go straight into the particle manager, which is pure
// simulation as well.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "common/rounding.h"
#include "sparkfuse/best_times.h"
#include "sparkfuse/particles.h"

namespace sparkfuse {

inline constexpr int kMaxColumns = 30;
inline constexpr int kMaxRows = 16;
inline constexpr int kCellPixels = 24;
inline constexpr int kModeCount = 4;

// Cell values besides the counts 0..8.
inline constexpr std::uint8_t kMine = 9;
inline constexpr std::uint8_t kExplodedMine = 14;
inline constexpr std::uint8_t kWrongFlag = 15;

// A mine goes off this many seconds after its fuse reached 0.
inline constexpr float kFuseSeconds = 2.9f;
inline constexpr float kTimeLimit = 999.0f;
inline constexpr float kClockStart = -2.8f;

inline constexpr std::uint32_t kButtonColor = 0xFFFFFF;
inline constexpr std::uint32_t kButtonHotColor = 0xFF0000;

struct ModeInfo {
  const char* name;
  std::uint8_t columns, rows, mines;
};
inline constexpr std::array<ModeInfo, kModeCount> kModes{{
    {"Beginner", 9, 9, 10},
    {"Intermediate", 16, 16, 40},
    {"Expert", 30, 16, 99},
    {"Loser", 30, 16, 10},
}};

struct MineCell {
  std::uint16_t col = 0, row = 0;
  float x = 0, y = 0;      // top-left corner on screen
  std::uint8_t value = 0;  // 0..8 count, kMine, kExplodedMine, kWrongFlag
  std::uint8_t alpha = 0;  // fade-in 0..250
  bool opened = false;
  bool hover = false;
  bool pressed = false;  // left button held over the cell at the last step
  bool flagged = false;
  // While the cell fades in: the negative start delay in steps. For a mine that is
  // going off: its fuse in seconds.
  float timer = 0;
};

struct TGameButton {
  std::uint16_t x = 0, y = 0, w = 0, h = 0;
  std::string caption;
  std::uint32_t color = kButtonColor;
  bool clicked = false;
};

struct TMinesField {
  std::uint16_t originX = 0, originY = 0;
  std::uint16_t extentX = 0, extentY = 0;
  std::uint8_t columns = 0, rows = 0, mines = 0;  // 0 columns: no field yet
  MineCell cells[kMaxColumns][kMaxRows] = {};     // [column][row]
  std::uint16_t openCount = 0;
  bool gameOver = false;
  bool won = false;
  float elapsed = 0;  // seconds; negative while the cells appear
  std::int8_t flagsLeft = 0;
  TGameButton resetButton, menuButton;
  std::uint8_t mode = 0;
  BestTimes bestTimes{kNoBestTime, kNoBestTime, kNoBestTime, kNoBestTime};

  // What the player did, for the statistics: openings, flags and chords that acted, and
  // hints taken (each one costs kHintSeconds on the clock).
  std::uint16_t clicks = 0;
  std::uint8_t hints = 0;
  // The keyboard's cursor: shown from the first arrow key until the mouse moves.
  std::int8_t cursorCol = 0, cursorRow = 0;
  bool cursorShown = false;
  // The cell the last hint marked (-1: none); hintSafe: proven safe, otherwise the cell
  // least likely to hold a mine.
  std::int16_t hintCol = -1, hintRow = -1;
  bool hintSafe = false;
  // The first opening places mines that can all be found without a guess; fallback:
  // no such board was found in time and the field holds an ordinary one.
  bool noGuess = false;
  bool noGuessFallback = false;
  // Both buttons were down together: their release chords instead of opening.
  bool chordArmed = false;

  MineCell& at(int col, int row) { return cells[col][row]; }
  const MineCell& at(int col, int row) const { return cells[col][row]; }
  bool Inside(int col, int row) const {
    return col >= 0 && col < columns && row >= 0 && row < rows;
  }
};

// The sounds of the field and the menu, in the order the frame loads them.
enum class SoundId : std::uint8_t { kBombActivate, kNewField, kExpl, kClick, kOpen, kError };
inline constexpr std::array<const char*, 6> kSoundFiles{
    "data/sounds/bombactivate.wav", "data/sounds/newfield.wav", "data/sounds/expl.wav",
    "data/sounds/click.wav",        "data/sounds/open.wav",     "data/sounds/error.wav"};

struct SoundCommand {
  enum Kind : std::uint8_t {
    kPlay,
    kPlayUnlessPlaying,  // the frame asks the engine whether it still sounds
    kStopAll,
  };
  Kind kind = kPlay;
  SoundId sound = SoundId::kClick;
  bool operator==(const SoundCommand&) const = default;
};

// What the engine reported for this step.
struct FieldInput {
  int mouseX = -1, mouseY = -1;
  bool leftReleased = false;  // went up in this step
  bool rightReleased = false;
  bool leftHeld = false;        // down now
  bool enterReleased = false;   // key 13
  bool escapeReleased = false;  // key 27
  std::uint16_t stepMs = 30;    // length of this step
  bool middleReleased = false;
  bool rightHeld = false;
  bool mouseMoved = false;  // since the last step
  // Keys released in this step: the arrows move the cursor, the others act on its cell.
  int cursorDx = 0, cursorDy = 0;
  bool openKey = false, flagKey = false, chordKey = false, hintKey = false;
};

// The statistics' view of a game that ended: won, lost, or left running for a new one.
struct GameResult {
  std::uint8_t mode = 0;
  bool won = false;
  std::uint32_t tenths = 0;  // the clock at the end, hint penalties included
  std::uint16_t threeBV = 0;
  std::uint16_t clicks = 0;
  std::uint8_t hints = 0;
  bool operator==(const GameResult&) const = default;
};

// A player action that acted on a cell, for the analysis of a recorded play.
struct FieldAction {
  enum Kind : std::uint8_t { kOpen, kFlag, kChord, kHint };
  Kind kind = kOpen;
  std::int16_t col = 0, row = 0;
  bool operator==(const FieldAction&) const = default;
};

struct Explosion {
  std::uint16_t col = 0, row = 0;
  bool burst = false;  // false when every particle slot was busy
};

// What the step asks of the frame, in order. Reused between steps: Clear() it first.
struct FieldOutput {
  std::vector<SoundCommand> sounds;
  std::vector<Explosion> explosions;
  bool toMenu = false;  // show the main page of the menu
  // A new game takes the field's best times from the best-times file.
  bool loadBestTimes = false;
  // A game was won and its time counted into the field's best times: the whole table
  // goes to the file (after every win, so the first one makes the file).
  bool saveBestTimes = false;
  // A game ended in this step (or was left for a new one after its first opening).
  std::vector<GameResult> finished;
  std::vector<FieldAction> actions;
  void Clear() {
    sounds.clear();
    explosions.clear();
    finished.clear();
    actions.clear();
    toMenu = false;
    loadBestTimes = false;
    saveBestTimes = false;
  }
};

// Sizes of captions in the bitmap font (spacing -2 is the caller's business).
struct TextMetrics {
  std::function<std::uint16_t(std::string_view)> width;
  std::uint8_t height = 0;
};

// Everything the field reaches outside itself.
struct FieldEnv {
  FieldEnv(common::Rng& r, TPartEngine& p) : rng(r), particles(p) {}
  common::Rng& rng;
  TPartEngine& particles;
  TextMetrics text;
  std::uint16_t resX = 800, resY = 600;
};

// At start-up: empties the particle manager; the best times are kNoBestTime until the
// frame reads them. No cells in use.
void CreateField(TMinesField& f, FieldEnv& env);
// Starts a game in mode 0..3 (other values are taken modulo 4).
void NewField(TMinesField& f, int mode, FieldEnv& env, FieldOutput& out);
void UpdateField(TMinesField& f, const FieldInput& in, FieldEnv& env, FieldOutput& out);

// Cell operations, public for tests and for the frame's drawing.
void UpdateCell(TMinesField& f, MineCell& cell, const FieldInput& in, FieldEnv& env,
                FieldOutput& out);
void UncoverCell(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out);
void PlaceMines(TMinesField& f, int col, int row, common::Rng& rng);
int CountAround(const TMinesField& f, int col, int row);
// Opens the region around an empty cell; flagged cells stop it. Iterative, so the
// largest field cannot exhaust the stack.
void FloodOpen(TMinesField& f, int col, int row);
void ToggleFlag(TMinesField& f, MineCell& cell, FieldOutput& out);
void UpdateGameButton(TGameButton& b, const FieldInput& in);

// Opens every closed, unflagged neighbour of an open number whose flagged neighbours
// match it; a wrong flag then loses like any mine opened. False when nothing was opened.
bool Chord(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out);
// A number of flags around the cell.
int FlagsAround(const TMinesField& f, int col, int row);
// The field's openings: every connected region of empty cells counts one, every number
// not touching an empty cell counts one. 0 before the mines are placed.
int ThreeBV(const TMinesField& f);
// Mines are placed and the game has not ended.
bool GameInProgress(const TMinesField& f);
GameResult ResultOf(const TMinesField& f);

inline constexpr float kHintSeconds = 10.0f;

// Counts a won time into the best time of the field's mode.
void UpdateBest(TMinesField& f, std::uint16_t seconds);

// Halves go to the even neighbour, as everywhere in the field.
using common::RoundHalfEven;

// What the drawing shows.
// Frame of the open-cell sheet (4 x 4) for an opened cell: value plus the burning fuse.
int OpenCellFrame(const MineCell& cell);
// Frame of the closed-cell sheet (2 x 2): 0 normal, 1 under the mouse, 2 pressed.
int ClosedCellFrame(const MineCell& cell);
// The number the clock shows: 3, 2, 1, 0 while the cells appear, then the seconds.
int ClockValue(const TMinesField& f);

// One line per row: '#' closed, 'F' flag, '*' closed mine (with `reveal`), '.' open
// empty, '1'..'8' counts, 'M' open mine, 'X' exploded, 'x' wrong flag.
std::string DumpField(const TMinesField& f, bool reveal = false);

}  // namespace sparkfuse
