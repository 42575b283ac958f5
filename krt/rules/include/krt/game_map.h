// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play field of krt: the shared map grid with the game's state per cell, the level
// set-up that hides items under random cells, and the opening wave. Nothing here draws
// or plays: what the field asks of the engine goes through `TMapHooks`, randomness comes
// from the generator handed in, and time is counted in calls of `UpdateMap`.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/random.h"
#include "map/map.h"

namespace krt {

using map::TMapOptions;

// Updates between opening a cell and its reveal step; also the beat of the opening wave.
inline constexpr int kRevealDelay = 15;

// A count of neighbouring items and where it is drawn in its cell.
struct TCellDigit {
  std::uint8_t Count = 0;  // 0..8
  float Shift = 0;         // horizontal offset in eighths of a cell
  float Scale = 0;         // size factor
};

struct TMapCell {
  bool Revealed = false;  // the delayed reveal step has run
  bool Empty = true;      // false: the cell holds item `Item`
  std::uint8_t Hole = 0;  // non-zero: no cell here
  bool Opened = false;
  float CoverAlpha = 1.0f;       // 1 = fully covered
  std::uint8_t RevealTimer = 0;  // updates left until the reveal step, 0 = none pending
  std::uint8_t Item = 0;         // kind 1..7 while `Empty` is false
  TCellDigit TreasureDigit;
  TCellDigit BombDigit;
};

// One running pickup effect (Kind, Scale, ScaleSpeed, X, Y, AlphaSpeed, Alpha) or falling
// cover tile (VelX, VelY, X, Y, Angle, Spin, Alpha). Positions are in cells.
struct TFxSlot {
  bool Active = false;
  std::uint8_t Kind = 0;
  float Scale = 0;
  float ScaleSpeed = 0;
  float VelX = 0;
  float VelY = 0;
  float X = 0;
  float Y = 0;
  float Angle = 0;
  float Spin = 0;
  float AlphaSpeed = 0;
  float Alpha = 0;
};

// Slots are reused, never removed, so a list grows only to the most effects at once.
struct TEffect {
  std::vector<TFxSlot> Slots;
  // The first free slot, or a new one at the end.
  TFxSlot& Take();
  int ActiveCount() const;
};
struct TSEffect : TEffect {};  // pickup effects
struct TDTile : TEffect {};    // falling cover tiles

// The zoom: cell edge in pixels and the sizes drawn from it.
struct TZoom {
  float CellSize = 64;
  float HalfCell = 32;
  float EighthCell = 8;
  float DigitScale = 29;
};

struct TMap : map::TMapGrid<TMapCell> {
  TDTile Tiles;
  TSEffect Effects;
  float OriginX = 0;  // screen centre of cell (0, 0) at zero camera offset
  float OriginY = 0;
  float HalfW = 0;  // MaxX / 2
  float HalfH = 0;
  // The grid position under the pointer (the last one seen over the field). Wide enough
  // for every grid a map file can describe; positions off the grid are kept as they are
  // (negative or past MaxX, MaxY) and match no cell.
  std::int32_t CursorX = 0;
  std::int32_t CursorY = 0;
};

// What the field asks of the rest of the game. Empty hooks are skipped.
struct TMapHooks {
  std::function<void(int number)> PlaySound;
  // A burst of the explosion texture at a field position in pixels.
  std::function<void(float x, float y, float size)> AddBurst;
  // A pickup effect has run out: the item of `kind` takes effect now.
  std::function<void(int kind)> ItemFinished;
};

// Sound numbers.
inline constexpr int kSoundOpen = 1;
inline constexpr int kSoundSpell = 10;
// The sound of revealing an item of kind 1..7.
int PickupSound(int kind);

// Level set-up after a map file is read: every cell reset (fields other than the hole
// byte, the flags, cover and timer keep their values), Found counters cleared, items
// placed kind by kind, neighbours counted. Running effects are kept.
void SetUpLevel(TMap& map, const map::TMapFile& file, TMapOptions& options, common::Rng& rng);

// Scatters Items[k].Count items of each kind over free playable cells, kinds in order.
// A kind that asks for more cells than are left gets what is left, and its Count is
// lowered to the number placed, so the counters and the goal match the field.
void PlaceItems(TMap& map, TMapOptions& options, common::Rng& rng);
// Neighbour counts and digit layout of every cell without an item (holes included).
void CountNeighbours(TMap& map);

// Zoom. `SetCellSize` also centres the map on a screen of the given size.
void SetCellSize(TMap& map, TZoom& zoom, float size, int screenW, int screenH);
void ResetCellSize(TMap& map, TZoom& zoom, int screenW, int screenH);

// Opens a covered playable cell: its cover starts to fall, the reveal step is due in
// kRevealDelay updates, five bursts rise from it. Opened cells and holes are left alone.
void OpenCell(TMap& map, int x, int y, const TZoom& zoom, common::Rng& rng, const TMapHooks& hooks);
// The delayed half of opening: an item starts its pickup effect; a cell with no bomb
// around opens its covered, empty neighbours.
void RevealStep(TMap& map, int x, int y, const TZoom& zoom, common::Rng& rng,
                const TMapHooks& hooks);
// The reveal spell on (x, y): true when it took effect (the cover turns see-through and a
// charge is spent; holes included), false on an opened cell, where only the sound plays.
bool CastReveal(TMap& map, int x, int y, const TMapHooks& hooks);
// One update: cover fades and reveal timers, falling tiles, pickup effects (finished ones
// are handed to hooks.ItemFinished in slot order).
void UpdateMap(TMap& map, const TZoom& zoom, common::Rng& rng, const TMapHooks& hooks);

void StartPickup(TMap& map, int x, int y, const TMapHooks& hooks);
void StartFallingTile(TMap& map, int x, int y, common::Rng& rng);

// The field as text, one row per line: '#' hole, '.' covered; an opened cell shows its
// item ('B' bomb, 'T' treasure, 'r' 'b' flasks, 'R' 'G' 'U' pluses) or its bomb count,
// '_' for none.
std::string DumpMap(const TMap& map);

}  // namespace krt
