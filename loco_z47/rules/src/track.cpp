// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "loco_z47/game.h"

namespace loco_z47 {

namespace {
// Prepares a level for play and can print the result as text. StartLevel sets the limits first,
// because the later steps index columns by lastColumn, then builds the cells, the route and the
// train in that order: BuildMap wipes what BuildRoute writes, and PlaceTrain looks for the route
// in column 1. The map and the route draw from the same rng in turn, so adding, dropping or moving
// a draw changes the level that a seed gives.
constexpr int kRouteIterations = 501;
// There is no heading to the left, so the route never returns to an earlier column.
enum class Heading { Right, Down, Up };
}  // namespace

bool StartGame(TGame& game, int level, common::Rng& rng) {
  if (level < 1 || level > static_cast<int>(kLevels.size())) return false;
  StartLevel(game, kLevels[static_cast<std::size_t>(level - 1)], rng);
  return true;
}

void StartLevel(TGame& game, const TLevel& level, common::Rng& rng) {
  game.lastColumn = std::clamp(level.lastColumn, 1, kMaxLastColumn);
  game.mineCount = std::max(level.mineCount, 0);
  game.bonusCount = std::max(level.bonusCount, 0);
  BuildMap(game, rng);
  BuildRoute(game, rng);
  PlaceTrain(game);
  game.gameState = GameState::Play;
}

void BuildMap(TGame& game, common::Rng& rng) {
  // Clears the columns past lastColumn as well, so nothing of a longer level stays behind.
  for (auto& column : game.cells) column.fill(TCell{});
  for (int c = 0; c <= game.lastColumn; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      TCell& cell = game.Cell(c, r);
      // Column 0 lies one cell left of the map's origin, and column 1 starts at x 0.
      cell.x = static_cast<float>(kCellSize * c - kCellSize);
      cell.y = static_cast<float>(kCellSize * r + 96);
      cell.rect = {cell.x, cell.y, kCellSize, kCellSize};
      cell.opened = c < kOpenColumns;
      cell.landVariant = 1 + rng.Below(25);
    }
  }
  PlaceMines(game, game.mineCount, rng);
  game.lives = 2;
  game.score = 0;
  game.flashAlpha = 0;
  game.flashRising = false;
  game.flagCounter = 0;
  game.defuseTarget = 1;
  game.paused = false;
  game.cameraMoving = false;
  game.playTicks = 0;
  game.bonusesPlaced = false;
  game.camera.x = 0;
}

// Walks cell by cell from column 1 until it passes the last column. Each step stores the chosen
// piece twice: in the cell itself and as nextPiece in the cell before it, which is how the train
// learns what comes next.
void BuildRoute(TGame& game, common::Rng& rng) {
  const int last = game.lastColumn;
  for (int c = 0; c <= last; ++c)
    for (int r = 0; r < kMapRows; ++r) {
      game.Cell(c, r).piece = 0;
      game.Cell(c, r).onRoute = false;
    }
  auto hasPiece = [&](int c, int r) { return game.Cell(c, r).piece != 0; };

  int row = 3 + rng.Below(6);
  int column = 1;
  Heading heading = Heading::Right;
  // A vertical leg, down for `step` 1 and up for -1: it runs on or turns right through
  // `corner` (by chance; always near the edge; never while the track behind lies beside
  // it), and the last column ends it.
  auto vertical = [&](TCell& here, int step, bool nearEdge, std::uint8_t corner) {
    int d = rng.Below(2);
    if (nearEdge && d == 0) d = 1;
    // Comes after the edge test and overrides it. A leg turning down at row 5 runs straight
    // through 6 and 7, since the track it came from is still beside it, and takes its corner at
    // row 8.
    if (hasPiece(column - 1, row - step) || hasPiece(column - 1, row - 2 * step)) d = 0;
    if (column == last) d = 2;
    TCell& before = game.Cell(column, row - step);
    if (d == 0) {
      here.piece = 1;
      before.nextPiece = 1;
      row += step;
    } else if (d == 1) {
      here.piece = corner;
      before.nextPiece = corner;
      column += 1;
      heading = Heading::Right;
    } else {
      heading = Heading::Right;
    }
  };
  for (int i = 0; i < kRouteIterations; ++i) {
    if (column > last) continue;
    TCell& here = game.Cell(column, row);
    here.onRoute = true;
    here.piece = 1;
    switch (heading) {
      case Heading::Down:
        vertical(here, 1, row > 7, 6);
        break;
      case Heading::Up:
        vertical(here, -1, row < 4, 5);
        break;
      case Heading::Right: {
        const int v = rng.Below(100);
        // Down and up get 20 in 100 each. The next two lines redraw the one that leads towards the
        // nearer edge, so from row 6 on it is 30 up and 70 straight, and above that 30 down and 70
        // straight.
        int d = v < 20 ? 0 : (v < 40 ? 1 : 2);
        if (row > 5 && d == 0) d = 1 + rng.Below(2);
        if (row < 6 && d == 1) d = rng.Below(2) == 0 ? 0 : 2;
        // The first columns always run straight; testing them for neighbours would
        // look left of column 0.
        if (column < 6) {
          d = 2;
        } else if (hasPiece(column - 1, row + 1) || hasPiece(column - 1, row - 1) ||
                   hasPiece(column - 2, row + 1) || hasPiece(column - 2, row - 1)) {
          // After a corner in column 10, columns 11 and 12 still see the leg behind them and run
          // straight; 13 is the first that may turn.
          d = 2;
        }
        if (column == last) d = 2;
        // Heading right, the track always came from the column to the left; for column 1 that is
        // the spare column 0.
        TCell& before = game.Cell(column - 1, row);
        if (d == 0) {
          here.piece = 3;
          before.nextPiece = 3;
          row += 1;
          heading = Heading::Down;
        } else if (d == 1) {
          here.piece = 4;
          before.nextPiece = 4;
          row -= 1;
          heading = Heading::Up;
        } else {
          here.piece = 2;
          before.nextPiece = 2;
          column += 1;
        }
        break;
      }
    }
  }
}

// Needs a finished route. The first columns run straight, so column 1 holds exactly one route
// cell.
void PlaceTrain(TGame& game) {
  TTrain& train = game.train;
  for (int r = 1; r <= kPlayRows; ++r) {
    const TCell& cell = game.Cell(1, r);
    if (!cell.onRoute) continue;
    train.x = cell.x;
    train.y = cell.y;
    train.direction = PieceDirection(train, cell.nextPiece);
    train.targetAngle = PieceAngle(train, cell.nextPiece);
    break;
  }
  train.drawAngle = 0;
  train.moveAngle = 0;
  train.rect = {train.x + 1, train.y + 1, 22, 22};
  // The last trail point sits 0.6 behind the train and each earlier one 0.208 further left, so the
  // tenth before it is 2.68 behind.
  for (int k = 0; k <= kTrailLast; ++k)
    train.trail[static_cast<std::size_t>(k)] = {
        static_cast<float>(train.x - 0.208 * (kTrailLast - k) - 0.6), train.y, 0};

  TLandTiles& land = game.landTiles;
  land.countX = game.lastColumn;
  land.countY = kPlayRows;
  land.tileWidth = kCellSize;
  land.tileHeight = kCellSize;
  // Tiles are stored column by column from 0, while cells count from 1: with 10 rows, cell (2, 3)
  // goes to index 12.
  land.tiles.fill(0);
  for (int i = 0; i < game.lastColumn; ++i)
    for (int j = 0; j < kPlayRows; ++j)
      land.tiles[static_cast<std::size_t>(i * kPlayRows + j)] = game.Cell(i + 1, j + 1).landVariant;
}

// Writes one text line per play row. A mine on the route does not show, because the track piece
// takes precedence.
std::string DumpTrack(const TGame& game) {
  std::string out;
  for (int r = 1; r <= kPlayRows; ++r) {
    for (int c = 1; c <= game.lastColumn; ++c) {
      const TCell& cell = game.Cell(c, r);
      char ch = '.';
      if (cell.onRoute) {
        static constexpr char kPieces[] = "?|=7JrL";
        ch = cell.piece <= 6 ? kPieces[cell.piece] : '?';
      } else if (cell.kind == kMine) {
        ch = '*';
      }
      out += ch;
    }
    out += '\n';
  }
  return out;
}

}  // namespace loco_z47
