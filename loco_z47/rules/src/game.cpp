// SPDX-License-Identifier: GPL-3.0-or-later
#include "loco_z47/game.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace loco_z47 {

// Runs the game one tick at a time on a single TGame that is changed in place. GameTick fades the
// explosion flash, then CellPass visits the cells column by column, applying mines, scores,
// bonuses, mouse input and flag clearing, and steering the train at track cells. After that the
// train moves unless the camera is scrolling, and pause, bonus placement and the win are handled.
// Because the pass edits cells as it goes, a change is seen at once by cells visited later, but
// only on the next tick by earlier ones.
bool RectsOverlap(const TRect& a, const TRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool RectInRect(const TRect& inner, const TRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool PointInRect(float px, float py, const TRect& r) {
  return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
}

namespace {

// Cells of the minefield that may still take a mine or a bonus.
template <typename Free>
int CountFree(const TGame& game, Free free) {
  int n = 0;
  for (int c = kOpenColumns; c < game.lastColumn; ++c)
    for (int r = 1; r <= kPlayRows; ++r) n += free(game.Cell(c, r)) ? 1 : 0;
  return n;
}

// Draws cells until `count` of them took the item. Asking for more than there is room
// for would otherwise never end, so the count stops at the free cells.
template <typename Free, typename Put>
void PlaceRandomly(TGame& game, int count, common::Rng& rng, Free free, Put put) {
  // With 45 columns the span is 32, which gives 320 cells; a map of 13 columns or fewer takes
  // nothing.
  const int span = game.lastColumn - kOpenColumns;
  if (span <= 0) return;
  int remaining = std::min(count, CountFree(game, free));
  while (remaining > 0) {
    const int c = kOpenColumns + rng.Below(span);
    const int r = 1 + rng.Below(kPlayRows);
    TCell& cell = game.Cell(c, r);
    // `put` must make `free` false for its cell, or the same cell could be drawn and counted
    // twice.
    if (free(cell)) {
      put(cell);
      --remaining;
    }
  }
}

// Flags clear one at a time, oldest first; this finds the next in line.
int SmallestPendingFlagOrder(const TGame& game) {
  int best = std::numeric_limits<int>::max();
  for (int c = 1; c <= game.lastColumn; ++c)
    for (int r = 1; r <= kPlayRows; ++r) {
      const TCell& cell = game.Cell(c, r);
      if (cell.flagged && !cell.opened && cell.flagOrder > 0) best = std::min(best, cell.flagOrder);
    }
  return best;
}

template <typename F>
void ForNeighbours(int c, int r, F f) {
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if (dc != 0 || dr != 0) f(c + dc, r + dr);
}

}  // namespace

void PlaceMines(TGame& game, int count, common::Rng& rng) {
  if (game.mineSeed) rng.Seed(game.mineSeed());
  PlaceRandomly(
      game, count, rng, [](const TCell& cell) { return cell.kind != kMine && !cell.opened; },
      [](TCell& cell) {
        cell.kind = kMine;
        cell.mined = true;
      });
}

// A mine does not rule a cell out. Opening a cell that holds both takes a life and gives it back
// in the same visit, so 0 lives go to -1 and return to 0.
void PlaceBonuses(TGame& game, int count, common::Rng& rng) {
  PlaceRandomly(
      game, count, rng, [](const TCell& cell) { return !cell.bonus && !cell.opened; },
      [](TCell& cell) { cell.bonus = true; });
}

// Goes by kind, not mined, so a mine cleared by a flag still counts in its neighbours' numbers.
int CountMinesAround(const TGame& game, int c, int r) {
  int n = 0;
  ForNeighbours(c, r, [&](int nc, int nr) { n += game.Cell(nc, nr).kind == kMine ? 1 : 0; });
  return n;
}

int CountFlagsAround(const TGame& game, int c, int r) {
  int n = 0;
  ForNeighbours(c, r, [&](int nc, int nr) { n += game.Cell(nc, nr).flagged ? 1 : 0; });
  return n;
}

// Piece 1 is the vertical straight, travelled up or down, so it keeps the current direction.
std::int32_t PieceDirection(const TTrain& train, int piece) {
  switch (piece) {
    case 1:
      return train.direction;
    case 2:
      return kDirRight;
    case 3:
      return kDirDown;
    case 4:
      return kDirUp;
    case 5:
      return kDirRight;
    case 6:
      return kDirRight;
    default:
      return kDirNone;
  }
}

// Must agree with PieceDirection: 0 is right, 90 down and 270 up, as y grows downward.
float PieceAngle(const TTrain& train, int piece) {
  switch (piece) {
    case 1:
      return train.targetAngle;
    case 2:
      return 0;
    case 3:
      return 90;
    case 4:
      return 270;
    case 5:
      return 0;
    case 6:
      return 0;
    default:
      return 1;
  }
}

bool StepToward(float& value, float target, float step) {
  if (value + step < target) {
    value += step;
    return false;
  }
  if (value - step > target) {
    value -= step;
    return false;
  }
  value = target;
  return true;
}

bool EaseToward(float& value, float target, float factor) {
  return StepToward(value, target, std::fabs(value - target) * factor);
}

// Turns the short way round, so the angle may leave 0..359: from 0 toward 270 the goal is -90, and
// at -90 a target of 270 counts as reached.
bool TurnToward(float& angle, float target, float step) {
  const float here = std::fabs(angle - target);
  const float above = std::fabs(angle - (target + 360));
  const float below = std::fabs(angle - (target - 360));
  float goal = target;
  if (above < here && above < below)
    goal = target + 360;
  else if (below < here && below < above)
    goal = target - 360;
  return StepToward(angle, goal, step);
}

float CosDeg(int degrees) {
  int a = degrees % 360;
  // The remainder keeps the sign of `degrees`, so -90 becomes 270 here.
  if (a < 0) a += 360;
  switch (a) {
    case 0:
      return 1;
    case 90:
      return 0;
    case 180:
      return -1;
    case 270:
      return 0;
    default:
      return static_cast<float>(std::cos(a * (M_PI / 180.0)));
  }
}

float SinDeg(int degrees) {
  return CosDeg(degrees - 90);
}

namespace {

void SteerOnto(TTrain& train, TCell& cell) {
  train.x = cell.x;
  train.y = cell.y;
  // The collision box keeps the exact cell until the train moves in this tick.
  train.rect = {train.x + 1, train.y + 1, 22, 22};
  // Both lookups read the train's old direction and target angle for piece 1, so neither may be
  // reset beforehand.
  train.direction = PieceDirection(train, cell.nextPiece);
  train.targetAngle = PieceAngle(train, cell.nextPiece);
  switch (train.direction) {
    case kDirNone:
      train.x += 0.72f;
      break;
    case kDirUp:
      train.y += 1;
      break;
    case kDirRight:
      train.x -= 0.72f;
      break;
    case kDirDown:
      train.y -= 1;
      break;
    default:
      break;
  }
  // Cancels the nudge above for a corner that turns down or up; only vertical straights keep it.
  if (cell.nextPiece == 3) train.y += 1;
  if (cell.nextPiece == 4) train.y -= 1;
  // Leaving a vertical piece for a corner to the right, the net shift is -0.72 + 1 = 0.28.
  if (cell.piece == 1 && (cell.nextPiece == 5 || cell.nextPiece == 6)) train.x += 1;
  cell.passed = true;
}

void MoveTrain(TTrain& train) {
  // The picture turns slightly faster than the path: a 90 degree turn takes 170 ticks drawn and
  // 180 moved.
  TurnToward(train.drawAngle, train.targetAngle, 0.53f);
  TurnToward(train.moveAngle, train.targetAngle, 0.5f);
  const int a = RoundHalfEven(train.moveAngle);
  train.x += CosDeg(a) * 0.208f;
  train.y += SinDeg(a) * 0.208f;
  train.rect = {train.x + 1, train.y + 1, 22, 22};
  // Drops the oldest point, so an entry's index tells how many moves ago the train was there.
  std::memmove(&train.trail[0], &train.trail[1], sizeof(THistoryPoint) * kTrailLast);
  train.trail[kTrailLast] = {train.x, train.y, train.drawAngle};
}

// Returns false when the game ended during the pass.
bool CellPass(TGame& game, const TTickInput& input, TTickEvents& events) {
  const float px = input.pointerX + game.camera.x;
  const float py = input.pointerY + game.camera.y;
  const bool still = !game.cameraMoving;
  for (int c = 1; c <= game.lastColumn; ++c) {
    for (int r = 1; r <= kPlayRows; ++r) {
      TCell& cell = game.Cell(c, r);
      if (cell.opened && cell.mined) {
        // Starting from 2 lives, the third explosion leaves -1, and the next opened mine visited
        // ends the game. That can be the same cell one tick later, unless a bonus has restored a
        // life.
        if (game.lives == -1) {
          EndGame(game);
          events.ended = true;
          return false;
        }
        if (!cell.exploded) {
          game.lives -= 1;
          game.flashAlpha = 15;
          game.flashRising = true;
          cell.exploded = true;
          ++events.explosions;
        }
      }
      if (cell.opened && !cell.scored) {
        // Uses the lives left after an explosion but before a bonus: a mine opened with 2 lives
        // scores 3.
        game.score += 3 * game.lives;
        cell.scored = true;
      }
      if (cell.opened && cell.bonus) {
        game.lives += 1;
        cell.bonus = false;
        ++events.bonusesCollected;
      }
      if (cell.onRoute && RectsOverlap(game.train.rect, cell.rect)) cell.opened = true;
      // The train's box is one pixel smaller than kCellSize on each side, which leaves room for it
      // to fit inside. `passed` keeps the train from being snapped back on later ticks.
      if (cell.piece != 0 && !cell.passed && RectInRect(game.train.rect, cell.rect))
        SteerOnto(game.train, cell);
      cell.flagsAround = static_cast<std::uint8_t>(CountFlagsAround(game, c, r));

      if (!PointInRect(px, py, cell.rect)) {
        cell.pressed = false;
      } else {
        if (input.leftDown && still) cell.pressed = true;
        if (input.leftUp && still && cell.pressed) {
          cell.opened = true;
          cell.defuseTicks = kClickedTicks;
        }
        if (input.rightClick && still && !cell.opened) {
          game.flagCounter += 1;
          cell.flagged = !cell.flagged;
          // Setting a flag starts its progress at 1; removing it discards the progress.
          cell.defuseTicks = cell.defuseTicks > 0 ? 0 : 1;
          cell.flagOrder = game.flagCounter;
        }
        if (input.leftDoubleClick && still && cell.kind >= 1 && cell.kind <= 8 &&
            cell.kind <= cell.flagsAround) {
          ForNeighbours(c, r, [&](int nc, int nr) {
            TCell& n = game.Cell(nc, nr);
            if (!n.flagged) n.opened = true;
          });
        }
      }

      // Clearing stops while the camera scrolls, as does the train. The exact comparison with
      // kClearTicks never matches a clicked cell, whose count starts at 200.
      if (cell.flagOrder == game.defuseTarget && cell.flagged && still) {
        cell.defuseTicks += 1;
        if (cell.defuseTicks == kClearTicks && !cell.opened) {
          cell.opened = true;
          cell.mined = false;
        }
      }
      if (cell.flagged && !cell.opened) game.defuseTarget = SmallestPendingFlagOrder(game);
      if (cell.kind != kMine) cell.kind = static_cast<std::uint8_t>(CountMinesAround(game, c, r));
      if (cell.kind != kMine && !cell.flagged) {
        bool openZero = false;
        // An opened zero spreads one ring at a time through this check: from (20, 5), cell (21, 5)
        // opens in the same pass, but (19, 5) waits for the next tick.
        ForNeighbours(c, r, [&](int nc, int nr) {
          const TCell& n = game.Cell(nc, nr);
          openZero = openZero || (n.kind == 0 && n.opened);
        });
        if (openZero) cell.opened = true;
      }
    }
  }
  return true;
}

}  // namespace

TTickEvents GameTick(TGame& game, const TTickInput& input, common::Rng& rng) {
  TTickEvents events;

  if (game.flashRising) game.flashAlpha += 15;
  // After an explosion sets 15, the 16th tick reaches 255 and already drops it to 250; 50 more
  // ticks bring it to 0.
  if (game.flashAlpha >= 255) {
    game.flashAlpha = 255;
    game.flashRising = false;
  }
  if (!game.flashRising && game.flashAlpha > 0) game.flashAlpha -= 5;

  if (!CellPass(game, input, events)) return events;

  if (!game.cameraMoving) MoveTrain(game.train);

  const float mapRight = static_cast<float>(kCellSize * game.lastColumn);
  // 856 is the 640 pixel screen plus the 216 pixel scroll, so the view stays inside the map. With
  // 45 columns (1080 pixels) it scrolls from 0 and from 216, but not from 432.
  if (game.train.x - game.camera.x >= 310 && mapRight > game.camera.x + 856) {
    // The target is fixed when the scroll starts; recomputed each tick, it would run ahead of the
    // camera.
    if (!game.cameraMoving) game.cameraTarget = game.camera.x + 216;
    game.cameraMoving = true;
  }
  if (game.cameraMoving) {
    // Easing alone slows down without arriving, so the constant step finishes the scroll. The
    // first tick of a scroll moves 2.16 and then 0.25.
    EaseToward(game.camera.x, game.cameraTarget, 0.01f);
    if (StepToward(game.camera.x, game.cameraTarget, 0.25f)) game.cameraMoving = false;
  }

  if (input.escapePressed) {
    PauseGame(game);
    events.paused = true;
  }

  game.playTicks += 1;
  if (game.playTicks == 5 && !game.bonusesPlaced) {
    PlaceBonuses(game, game.bonusCount, rng);
    game.bonusesPlaced = true;
  }

  if (game.train.rect.x > mapRight) {
    EndGame(game);
    events.ended = true;
    events.won = true;
  }
  return events;
}

// Must not run again while paused, or the saved view would be overwritten with zeros.
void PauseGame(TGame& game) {
  game.paused = true;
  game.gameState = GameState::Menu;
  game.savedCameraX = game.camera.x;
  game.savedCameraY = game.camera.y;
  game.camera.x = 0;
  game.camera.y = 0;
}

bool ContinueGame(TGame& game) {
  if (!game.paused) return false;
  game.gameState = GameState::Play;
  game.paused = false;
  game.camera.x = game.savedCameraX;
  game.camera.y = game.savedCameraY;
  return true;
}

void EndGame(TGame& game) {
  game.gameState = GameState::Menu;
  // Escape and the win can fall into one tick; a finished game must not be continued.
  game.paused = false;
  game.camera.x = 0;
  game.camera.y = 0;
}

int CoachTrailIndex(int coach) {
  return kTrailLast - kCoachSpacing * coach;
}

int DrawnCoaches(const TGame& game) {
  // Coach 8 sits at trail entry 0; a ninth would index -200.
  return std::clamp(game.lives, 0, kMaxDrawnCoaches);
}

}  // namespace loco_z47
