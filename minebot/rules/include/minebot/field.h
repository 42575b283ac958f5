// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playing field of minebot: cells, the robot, the time budget and one tick of the
// rules. Nothing here reads the engine: the caller hands in the mouse and keys of a tick
// and plays the sounds the tick asks for, so the rules run the same in tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace minebot {

// Values of FieldCell::cellKind. Any other value is accepted from a level file.
enum CellKind : std::uint8_t {
  kGround = 0,
  kMine = 1,
  kCrater = 2,
  kPad = 9,
  kExit = 10,
  kWall = 11,
};

// Directions of a step (TField::moveDir).
enum MoveDir : std::uint8_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

constexpr int kCellSize = 64;
constexpr int kMaxGridSize = 255;
constexpr int kReach = 2;
constexpr int kStepTicks = 32;
constexpr int kClockPeriod = 41;  // ticks per unit of the time budget
constexpr int kBlastCost = 15;
constexpr int kLostScore = -20;

struct FieldCell {
  std::uint8_t cellKind = 0;
  std::uint8_t isOpened = 0;
  std::uint8_t isVisited = 0;
  std::uint8_t isFlagged = 0;
  std::uint8_t nearMines = 0;
  std::uint32_t countColour = 0;
  std::int32_t digFade = 0;
};

struct CellPos {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// The view of the field. The screen mirrors it into its engine camera every frame;
// the rules move it during a step and read it for the cell under the mouse.
struct FieldCamera {
  float x = 0;
  float y = 0;
  bool enabled = false;
};

struct TField {
  std::vector<FieldCell> grid;  // gridWidth * gridHeight cells, column after column
  std::int32_t gridWidth = 0;
  std::int32_t gridHeight = 0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  FieldCamera fieldCamera;
  std::int32_t robotX = 0;
  std::int32_t robotY = 0;
  bool moving = false;
  std::uint8_t moveDir = kLeft;
  std::int32_t timeTotal = 0;
  std::int32_t timeLeft = 0;
  std::uint8_t moveStep = 0;
  bool levelOver = false;
  bool levelSettled = false;
  bool levelWon = false;
  std::int32_t levelScore = 0;
  std::uint8_t clockTicks = 0;
  bool digging = false;
  std::int32_t digX = 0;
  std::int32_t digY = 0;
  bool minePending = false;
  bool exploding = false;
  std::uint8_t blastFrame = 0;
  std::uint8_t blastTime = 0;
  std::int32_t mineX = 0;
  std::int32_t mineY = 0;
  std::vector<CellPos> blastCells;  // at most the eight neighbours of the robot
  std::uint8_t hoverX = 0;
  std::uint8_t hoverY = 0;
  bool hoverValid = false;

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }
  FieldCell& At(int x, int y) { return grid[static_cast<std::size_t>(x * gridHeight + y)]; }
  const FieldCell& At(int x, int y) const {
    return grid[static_cast<std::size_t>(x * gridHeight + y)];
  }
};

// What the player did in one update tick, read from the engine by the screen.
struct FieldInput {
  int mouseX = 0;  // window pixels
  int mouseY = 0;
  bool digPressed = false;   // mouse button 1 went down in this tick
  bool flagPressed = false;  // mouse button 0 went down in this tick
  // Pressed in this tick or held down.
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
};

// Sounds a tick asks for; the screen plays them while sound is on.
struct FieldSounds {
  bool dig = false;
  bool mineBlast = false;
  bool chainBlast = false;
  bool levelDone = false;
};

inline constexpr std::string_view kSoundDig = "data\\sfx\\button22.ogg";
inline constexpr std::string_view kSoundMineBlast = "data\\sfx\\explo.ogg";
inline constexpr std::string_view kSoundChainBlast = "data\\sfx\\explode5.ogg";
inline constexpr std::string_view kSoundLevelDone = "data\\sfx\\task_complete.ogg";

// Colour of a mine count; 0 for a count of 0 (which keeps the old colour).
std::uint32_t CountColour(int nearMines);

// The cell a step in `direction` leads to, relative to the robot (grid y grows upwards);
// (0, 0) for a value that is no direction.
CellPos StepDelta(std::uint8_t direction);

bool InReach(const TField& field, int x, int y);
// Opened and of a kind the robot may stand on.
bool Passable(const FieldCell& cell);

void ComputeNearMines(TField& field);
FieldSounds UpdateField(TField& field, const FieldInput& input);

// The single operations of a tick, for the screen and for tests.
void TryMove(TField& field, std::uint8_t direction);
void DigCell(TField& field, FieldSounds& sounds);
void ToggleFlag(TField& field);
void ApplyArrival(TField& field, FieldSounds& sounds);
void FloodOpen(TField& field, int x, int y);
void CompleteLevel(TField& field, FieldSounds& sounds);
void FailLevel(TField& field);

// One line per row from the top: the kind as a character ('.' ground, '*' mine, 'o'
// crater, 'P' pad, 'E' exit, '#' wall, '?' other), lower case when closed for ground and
// mines ('-' closed ground, 'm' closed mine), 'F' for a flagged closed cell and 'R' for
// the robot. For tests and logs.
std::string DumpField(const TField& field);

}  // namespace minebot
