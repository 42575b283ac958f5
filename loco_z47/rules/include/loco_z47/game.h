// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The train game: a strip of minefield crossed by a track that is generated for every
// game, advanced in fixed 10 ms ticks. Nothing here touches the engine: the screen code
// hands in the input of a tick as plain values and reacts to what comes back, so whole
// games run inside tests.
#include <array>
#include <cstdint>
#include <string>

#include "common/random.h"
#include "common/rounding.h"

namespace loco_z47 {

inline constexpr int kMapColumns = 152;  // columns 0..151
inline constexpr int kMapRows = 12;      // rows 0..11; rows 1..10 are played
inline constexpr int kPlayRows = 10;
inline constexpr int kMaxLastColumn = 150;  // the pass reads column N + 1
inline constexpr int kTrailLast = 1600;     // trail entries 0..1600, 1600 the newest
inline constexpr int kCellSize = 24;
inline constexpr int kOpenColumns = 13;    // columns 0..12 start open
inline constexpr int kClearTicks = 160;    // a flag clears after this many ticks
inline constexpr int kClickedTicks = 200;  // clearing progress of a cell opened by a click
inline constexpr std::uint8_t kMine = 10;
inline constexpr int kMaxDrawnCoaches = 8;  // the trail holds eight coach spacings
inline constexpr int kCoachSpacing = 200;   // ticks between coaches on the trail

// Collision tests: a touching edge is not an overlap, but a rectangle lying on the border
// of another is inside it; a point belongs to the cell whose left/top edge it is on.
struct TRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TRect&) const = default;
};
bool RectsOverlap(const TRect& a, const TRect& b);
bool RectInRect(const TRect& inner, const TRect& outer);
bool PointInRect(float px, float py, const TRect& r);

struct TCell {
  float x = 0, y = 0;            // top-left corner in map coordinates
  std::uint8_t kind = 0;         // kMine, or the mines among the eight neighbours
  std::uint8_t flagsAround = 0;  // flagged neighbours
  std::uint8_t piece = 0;        // track piece, 0 off the track
  std::uint8_t nextPiece = 0;    // piece of the track cell after this one
  std::int32_t defuseTicks = 0;  // clearing progress of a flag
  std::int32_t flagOrder = 0;    // flagCounter when the flag last changed
  std::int32_t landVariant = 0;  // 1..25
  TRect rect;
  bool opened = false;
  bool flagged = false;
  bool onRoute = false;
  bool pressed = false;
  bool mined = false;
  bool scored = false;
  bool passed = false;
  bool bonus = false;
  bool exploded = false;
  bool operator==(const TCell&) const = default;
};

struct THistoryPoint {
  float x = 0, y = 0, angle = 0;
  bool operator==(const THistoryPoint&) const = default;
};

// Direction codes of the train.
inline constexpr std::int32_t kDirNone = 1, kDirUp = 2, kDirRight = 3, kDirDown = 4;

struct TTrain {
  std::array<THistoryPoint, kTrailLast + 1> trail{};
  float x = 0, y = 0;
  float drawAngle = 0;
  float targetAngle = 0;
  float moveAngle = 0;
  std::int32_t direction = kDirRight;
  TRect rect;
  bool operator==(const TTrain&) const = default;
};

// The engine's 2-D camera; y stays 0 and the zoom 1 while a game runs.
struct TCamera {
  float x = 0, y = 0, angle = 0, zoomX = 1, zoomY = 1;
};

enum class GameState : std::uint8_t { Play = 0, Menu = 1, Logo = 2 };

struct TLevel {
  std::int32_t lastColumn = 0, mineCount = 0, bonusCount = 0;
};
inline constexpr std::array<TLevel, 3> kLevels{{{45, 30, 5}, {45, 50, 3}, {83, 120, 5}}};

// The land under the playable cells: N x 10 tiles of 24 x 24, tile (i, j) is the
// landVariant of cell (i + 1, j + 1).
struct TLandTiles {
  std::int32_t countX = 0, countY = 0;
  float tileWidth = kCellSize, tileHeight = kCellSize;
  std::array<std::int32_t, kMaxLastColumn * kPlayRows> tiles{};
  bool operator==(const TLandTiles&) const = default;
  std::int32_t Tile(int i, int j) const {
    return tiles[static_cast<std::size_t>(i * kPlayRows + j)];
  }
};

struct TGame {
  std::array<std::array<TCell, kMapRows>, kMapColumns> cells{};  // cells[column][row]
  TTrain train;
  TLandTiles landTiles;
  TCamera camera;
  GameState gameState = GameState::Logo;

  std::int32_t lastColumn = 0;
  std::int32_t mineCount = 0;
  std::int32_t bonusCount = 0;
  std::int32_t lives = 2;
  std::int32_t score = 0;
  std::int32_t flashAlpha = 0;
  bool flashRising = false;
  std::int32_t flagCounter = 0;
  std::int32_t defuseTarget = 1;
  bool cameraMoving = false;
  float cameraTarget = 0;
  std::int32_t playTicks = 0;
  bool bonusesPlaced = false;
  bool paused = false;
  float savedCameraX = 0, savedCameraY = 0;

  // Where PlaceMines draws a fresh seed from (the clock, in play). Left empty the
  // generator simply runs on, which keeps seeded games reproducible.
  std::uint64_t (*mineSeed)() = nullptr;

  TCell& Cell(int c, int r) {
    return cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  }
  const TCell& Cell(int c, int r) const {
    return cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
  }
};

// The engine's mouse and key state of one tick, as the screen code reads it.
struct TTickInput {
  float pointerX = 0, pointerY = 0;  // screen coordinates
  bool leftDown = false;             // left button held
  bool leftUp = false;               // left button released in this tick
  bool rightClick = false;           // right button clicked in this tick
  bool leftDoubleClick = false;      // left button double-clicked in this tick
  bool escapePressed = false;        // Escape pressed in this tick
};

// What a tick did that the screen may want to show or play.
struct TTickEvents {
  int explosions = 0;
  int bonusesCollected = 0;
  bool paused = false;  // PauseGame ran: enable Continue
  bool ended = false;   // EndGame ran: disable Continue, show the scores, InsertScore(score)
  bool won = false;     // ... because the train left the map
};

// ---- placement, counts, the piece table ----
// Both place at most as many as there are free cells in columns 13..N-1, rows 1..10.
void PlaceMines(TGame& game, int count, common::Rng& rng);
void PlaceBonuses(TGame& game, int count, common::Rng& rng);
// 1 <= c <= 150, 1 <= r <= 10.
int CountMinesAround(const TGame& game, int c, int r);
int CountFlagsAround(const TGame& game, int c, int r);
std::int32_t PieceDirection(const TTrain& train, int piece);
float PieceAngle(const TTrain& train, int piece);

// ---- steering; each moves `value` toward `target` and says whether it arrived ----
bool StepToward(float& value, float target, float step);
bool EaseToward(float& value, float target, float factor);
bool TurnToward(float& angle, float target, float step);
// Whole degrees, as the engine's tables give them; exact on the axes.
float CosDeg(int degrees);
float SinDeg(int degrees);
using common::RoundHalfEven;

// ---- a game ----
TTickEvents GameTick(TGame& game, const TTickInput& input, common::Rng& rng);
void PauseGame(TGame& game);
// Back from the pause menu with the view where it was; false when no game is paused.
bool ContinueGame(TGame& game);
void EndGame(TGame& game);

// ---- building a game ----
// Level 1..3 of kLevels; false (and nothing changes) for any other number.
bool StartGame(TGame& game, int level, common::Rng& rng);
// Any level: lastColumn is kept within 1..150 and the counts at 0 or more.
void StartLevel(TGame& game, const TLevel& level, common::Rng& rng);
void BuildMap(TGame& game, common::Rng& rng);
void BuildRoute(TGame& game, common::Rng& rng);
void PlaceTrain(TGame& game);

// Trail entry of coach j (1 the nearest), and how many coaches the trail can show.
int CoachTrailIndex(int coach);
int DrawnCoaches(const TGame& game);

// Rows 1..10 of columns 1..N as text, one line per row: '=' '|' track, corners
// '7' (3), 'J' (4), 'r' (5), 'L' (6), '*' mine, '.' anything else.
std::string DumpTrack(const TGame& game);

}  // namespace loco_z47
