// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/board.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace cryptfield {
namespace {

// Plays the game on a Board owned by the caller. NewGame lays the priests and stores in the other
// playable graves how many surround them; later clicks only read these counts. A left click goes
// through OpenCell, which also detects the win, and when the grave proves empty FloodOpen calls
// OpenCell over the whole board. The neighbour helpers check no bounds: they rely on coordinates
// 1..20, whose neighbours the outer ring keeps inside the array.
int PriestsAround(const Board& board, int x, int y) {
  int n = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) && board.at(x + dx, y + dy).content == kPriest) ++n;
  return n;
}

bool NextToOpenEmpty(const Board& board, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const GraveCell& n = board.at(x + dx, y + dy);
      // Content 0 means no priest in the eight neighbours, so a cell that passes here cannot hold
      // one, and FloodOpen can open it without looking. Testing `look` excludes the ring, whose
      // content is 0 too but which stays closed.
      if (n.look != 0 && n.content == 0) return true;
    }
  return false;
}

// Opens everything reachable through open graves without priests around. Whole sweeps
// until one adds no new empty grave: the order of openings (and so of the random
// zombie pictures) does not depend on the shape of the region.
void FloodOpen(Board& board, common::Rng& rng) {
  bool changed = true;
  while (changed) {
    changed = false;
    // Graves with a cone stay closed. Those already open return 2, so only a newly opened empty
    // grave asks for another sweep.
    for (int y = 1; y <= board.rowCount; ++y)
      for (int x = 1; x <= board.columnCount; ++x)
        if (board.at(x, y).cone == 0 && NextToOpenEmpty(board, x, y) &&
            OpenCell(board, x, y, rng) == 0)
          changed = true;
  }
}

}  // namespace

void NewGame(Board& board, int columns, int rows, int priests, common::Rng& rng,
             std::uint32_t nowTick) {
  // The grid has room for 20 x 20 graves and its ring; and at least one grave must stay
  // free of priests or placing them would never end.
  columns = std::clamp(columns, 1, kMaxSide);
  rows = std::clamp(rows, 1, kMaxSide);
  // A 1 x 1 board gets no priest, a 20 x 20 one at most 399.
  priests = std::clamp(priests, 0, columns * rows - 1);

  for (auto& column : board.cells)
    for (auto& cell : column) cell = GraveCell{};
  board.columnCount = columns;
  board.rowCount = rows;
  board.priestCount = priests;
  board.openedCount = 0;
  board.startTick = nowTick;
  board.running = true;
  board.outcome = Outcome::kNone;
  board.conesLeft = priests;

  for (int i = 0; i < priests; ++i) {
    int x, y;
    do {
      x = rng.Below(columns) + 1;
      y = rng.Below(rows) + 1;
    } while (board.at(x, y).content == kPriest);
    board.at(x, y).content = kPriest;
  }
  // Counting must wait until the last priest is placed. The ring gets a picture here as well, but
  // its content stays 0.
  for (int y = 0; y <= rows + 1; ++y)
    for (int x = 0; x <= columns + 1; ++x) {
      GraveCell& cell = board.at(x, y);
      cell.graveVariant = rng.Below(7) + 1;
      if (board.Playable(x, y) && cell.content != kPriest)
        cell.content = PriestsAround(board, x, y);
    }
}

int OpenCell(Board& board, int x, int y, common::Rng& rng) {
  // A priest is not refused here; LeftClickCell rules it out beforehand.
  if (!board.Playable(x, y) || board.at(x, y).look != 0) return 2;
  GraveCell& cell = board.at(x, y);
  int result;
  if (cell.content != 0) {
    cell.look = rng.Below(6) + 1;
    result = 1;
  } else {
    cell.look = kLookEmptyPit;
    result = 0;
  }
  cell.lift = 0;
  cell.fade = 0;
  ++board.openedCount;
  // With 10 x 10 graves and 10 priests the 90th opening wins; cones play no part.
  if (board.openedCount == board.columnCount * board.rowCount - board.priestCount) {
    board.running = false;
    board.outcome = Outcome::kWon;
  }
  return result;
}

void LeftClickCell(Board& board, int x, int y, common::Rng& rng) {
  if (!board.running || !board.Playable(x, y)) return;
  GraveCell& cell = board.at(x, y);
  if (cell.cone != 0) return;
  if (cell.content == kPriest) {
    board.running = false;
    board.outcome = Outcome::kLost;
    return;
  }
  if (OpenCell(board, x, y, rng) == 0) FloodOpen(board, rng);
}

void RightClickCell(Board& board, int x, int y) {
  if (!board.running || !board.Playable(x, y)) return;
  GraveCell& cell = board.at(x, y);
  if (cell.cone == 0) {
    // Cones go on closed graves only, and cones placed plus `conesLeft` always equal the priests.
    if (board.conesLeft > 0 && cell.look == 0) {
      cell.cone = 1;
      --board.conesLeft;
    }
  } else {
    cell.cone = 0;
    ++board.conesLeft;
  }
}

void AdvanceAnimation(Board& board) {
  for (int y = 1; y <= board.rowCount; ++y)
    for (int x = 1; x <= board.columnCount; ++x) {
      GraveCell& cell = board.at(x, y);
      if (cell.look == 0) continue;
      // Runs 0, 2 .. 14, then -16 and back up through 0. As |lift| is drawn, the grave rises to 16
      // and sinks again without a jump, in 16 steps.
      cell.lift += 2;
      if (cell.lift > 15) cell.lift = -16;
      // 255 is a multiple of 5, so the fade stops exactly there after 51 steps.
      if (cell.fade < 255) cell.fade += 5;
    }
}

std::string ElapsedText(const Board& board, std::uint32_t nowTick) {
  // Unsigned subtraction stays right when the tick count wraps: start 4294967000 and now 704 give
  // 1000 ms, shown as "1.0". Fractions of a tenth are cut off.
  std::uint32_t tenths = (nowTick - board.startTick) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string DumpBoard(const Board& board, bool reveal) {
  std::string out;
  for (int y = 1; y <= board.rowCount; ++y) {
    for (int x = 1; x <= board.columnCount; ++x) {
      const GraveCell& c = board.at(x, y);
      char ch;
      if (c.look != 0)
        ch = c.content == 0 ? '.' : static_cast<char>('0' + c.content);
      else if (reveal && c.content == kPriest)
        ch = c.cone ? 'C' : '*';
      else
        ch = c.cone ? 'c' : '#';
      out.push_back(ch);
    }
    out.push_back('\n');
  }
  return out;
}

Board BoardFromText(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) rows.push_back(line);
  Board board;
  board.rowCount = static_cast<int>(rows.size());
  board.columnCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (int y = 1; y <= board.rowCount; ++y)
    for (int x = 1; x <= board.columnCount; ++x) {
      char ch = rows[y - 1][x - 1];
      GraveCell& c = board.at(x, y);
      c.graveVariant = (x + y) % 7 + 1;
      if (ch == '*' || ch == 'C') {
        c.content = kPriest;
        ++board.priestCount;
      }
      if (ch == 'c' || ch == 'C') c.cone = 1;
    }
  // A second pass, since a count needs the priests of the row below too.
  for (int y = 1; y <= board.rowCount; ++y)
    for (int x = 1; x <= board.columnCount; ++x) {
      GraveCell& c = board.at(x, y);
      if (c.content != kPriest) c.content = PriestsAround(board, x, y);
      char ch = rows[y - 1][x - 1];
      if (ch == '.' || (ch >= '0' && ch <= '8')) {
        c.look = c.content == 0 ? kLookEmptyPit : 1;
        ++board.openedCount;
      }
      if (c.cone) ++board.conesLeft;
    }
  // Until here `conesLeft` held the cones found: 3 priests and 1 cone leave 2.
  board.conesLeft = board.priestCount - board.conesLeft;
  board.running = true;
  return board;
}

}  // namespace cryptfield
