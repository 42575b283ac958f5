// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graveyard: a grid of graves, some holding priests. Plain state and free functions;
// the caller passes the clock and the random generator in, so a game can be replayed and
// dumped as text in tests.
#include <cstdint>
#include <string>

#include "common/random.h"

namespace cryptfield {

inline constexpr int kGridSize = 22;  // playable 1..20 plus a ring that is never opened
inline constexpr int kMaxSide = 20;
inline constexpr int kPriest = 9;
inline constexpr int kLookEmptyPit = 9;
inline constexpr int kCellPixels = 100;

struct GraveCell {
  std::int32_t content = 0;       // 9: priest; otherwise priests among the eight neighbours
  std::int32_t graveVariant = 0;  // 1..7
  std::int32_t look = 0;          // 0 closed, 1..6 zombie picture, 9 empty pit
  std::int32_t lift = 0;          // bobbing, drawn raised by |lift|
  std::int32_t fade = 0;          // 0..255
  std::int32_t cone = 0;          // 0 or 1
};

enum class Outcome { kNone, kWon, kLost };

struct Board {
  GraveCell cells[kGridSize][kGridSize] = {};  // [x][y]
  int columnCount = 0;
  int rowCount = 0;
  int priestCount = 0;
  int openedCount = 0;
  bool running = false;
  std::uint32_t startTick = 0;
  int conesLeft = 0;
  // How the last game ended; the window shows the matching panel when it changes.
  Outcome outcome = Outcome::kNone;

  GraveCell& at(int x, int y) { return cells[x][y]; }
  const GraveCell& at(int x, int y) const { return cells[x][y]; }
  bool Playable(int x, int y) const {
    return x >= 1 && x <= columnCount && y >= 1 && y <= rowCount;
  }
};

// Starts a game of W x H graves with N priests; `nowTick` is the millisecond tick count.
void NewGame(Board& board, int columns, int rows, int priests, common::Rng& rng,
             std::uint32_t nowTick);
// 0: opened, no priest around; 1: opened, priests around; 2: nothing opened.
int OpenCell(Board& board, int x, int y, common::Rng& rng);
void LeftClickCell(Board& board, int x, int y, common::Rng& rng);
void RightClickCell(Board& board, int x, int y);
void AdvanceAnimation(Board& board);
// Time since the start as seconds with one decimal, "12.3".
std::string ElapsedText(const Board& board, std::uint32_t nowTick);

// One line per row: '#' closed, '*' closed priest (shown only with `reveal`), 'c' cone,
// '.' open without priests around, '1'..'8' open with a count.
std::string DumpBoard(const Board& board, bool reveal = false);
// Builds a board from such a dump ('*' places a priest, closed cells are '#', '*' or
// 'c'; open cells '.' or a digit). Counts are recomputed from the priests; every open
// cell gets look 1 (zombie) or 9 (pit). For tests.
Board BoardFromText(const std::string& text);

}  // namespace cryptfield
