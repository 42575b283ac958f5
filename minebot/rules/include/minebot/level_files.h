// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level file and the tile list, read with the rules of a line-oriented number reader
// (blanks and line ends separate numbers; after the values a line is read for, the rest of
// that line is skipped). A file that cannot be played gives an error, never a half-loaded
// field: the game screen shows the message and goes back to the menu.
#include <string>
#include <string_view>
#include <vector>

#include "minebot/field.h"

namespace minebot {

struct LoadResult {
  bool ok = true;
  std::string message;  // for the player, UTF-8; empty when ok
  explicit operator bool() const { return ok; }
};

// Reads a level from the text of a level file into `field` (the cells, the robot, the time
// budget) and starts the rest of it afresh, but for `levelWon` and `levelScore`, which keep
// the values of the previous level, and the field's place on the screen (originX, originY).
// On failure `field` is unchanged.
LoadResult LoadLevelFromText(TField& field, std::string_view text);

inline constexpr std::string_view kTileListPath = "data\\sprites\\map_sprites.txt";
constexpr int kTileCount = 18;  // the game draws tiles 0..14, 16 and 17

// Tiles of the tile list by index.
enum Tile : int {
  kTileClosedInReach = 0,
  kTileGround = 1,
  kTileClosedFar = 2,
  kTileMine = 3,
  kTileCrater = 4,
  kTileHover = 5,
  kTileWall = 6,
  kTilePad = 7,
  kTileExit = 8,
  kTileRobot = 9,
  kTileBlast = 10,  // sheet of 64 x 64 frames
  kTileGlow = 11,
  kTileFlag = 12,
  kTileBorderCorner = 13,
  kTileBackdrop = 14,
  kTileUnused = 15,
  kTileBorderSide = 16,
  kTileBorderTopBottom = 17,
};

struct TileList {
  std::vector<std::string> paths;  // texture files, as written in the list
};

LoadResult ParseTileList(std::string_view text, TileList& out);

}  // namespace minebot
