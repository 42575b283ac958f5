// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace minebot {
namespace {

// Neighbour order of the chain blast: the row above, the robot's row, the row below.
constexpr int kBlastOrder[8][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                   {1, 0},  {-1, -1}, {0, -1}, {1, -1}};

// A diagonal step counts as one, so (1, 1) to (3, 3) is 2 and the reach is a square.
int Distance(int ax, int ay, int bx, int by) {
  return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Also marks the cell visited, which keeps FloodOpen from pushing it twice; UpdateField clears the
// marks after the flood. The flag goes, so CompleteLevel no longer counts it.
void OpenCell(FieldCell& c) {
  c.isOpened = 1;
  c.isVisited = 1;
  c.isFlagged = 0;
}

}  // namespace

std::uint32_t CountColour(int nearMines) {
  switch (nearMines) {
    case 0:
      return 0;
    case 1:
      return 0x666DFF;
    case 2:
      return 0x1E881E;
    case 3:
      return 0xA81000;
    case 4:
      return 0x0000B4;
    default:
      return 0xFFFFFF;
  }
}

bool InReach(const TField& field, int x, int y) {
  return Distance(x, y, field.robotX, field.robotY) <= kReach;
}

// An opened mine that has not blown can be walked on, a crater cannot. The comparison relies on
// the order of the kinds: those numbered from kWall up block the robot even when opened.
bool Passable(const FieldCell& cell) {
  return cell.isOpened && cell.cellKind != kCrater && cell.cellKind < kWall;
}

// Counts afresh over the whole grid, so it has to run after mines turn into craters. Cells other
// than ground are skipped and keep the nearMines they had.
void ComputeNearMines(TField& field) {
  for (int x = 0; x < field.gridWidth; ++x) {
    for (int y = 0; y < field.gridHeight; ++y) {
      FieldCell& cell = field.At(x, y);
      if (cell.cellKind != kGround) continue;
      int count = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((dx || dy) && field.Inside(x + dx, y + dy) &&
              field.At(x + dx, y + dy).cellKind == kMine)
            ++count;
      cell.nearMines = static_cast<std::uint8_t>(count);
      if (count > 0) cell.countColour = CountColour(count);
    }
  }
}

void FailLevel(TField& field) {
  field.levelOver = true;
  field.levelWon = false;
  field.levelSettled = false;
  field.levelScore = kLostScore;
}

// Fixes the score on the tick the exit is noticed: time left, plus kBlastCost for each flagged
// mine, minus 5 for each other flag. The clock runs on, and FailLevel replaces the score if it
// reaches 0.
void CompleteLevel(TField& field, FieldSounds& sounds) {
  sounds.levelDone = true;
  field.levelOver = true;
  field.levelWon = true;
  field.levelSettled = false;
  int score = field.timeLeft;
  for (const FieldCell& cell : field.grid)
    if (cell.isFlagged) score += cell.cellKind == kMine ? kBlastCost : -5;
  field.levelScore = score;
}

CellPos StepDelta(std::uint8_t direction) {
  static constexpr CellPos kSteps[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};  // MoveDir order
  return direction < 4 ? kSteps[direction] : CellPos{};
}

// The robot's cell changes at once, while the view needs kStepTicks to catch up. The first
// accepted direction sets moving, so later calls in the same tick do nothing.
void TryMove(TField& field, std::uint8_t direction) {
  if (field.moving) return;
  const CellPos d = StepDelta(direction);
  if (d == CellPos{}) return;
  const int tx = field.robotX + d.x, ty = field.robotY + d.y;
  if (!field.Inside(tx, ty) || field.digging || field.exploding) return;
  if (!Passable(field.At(tx, ty))) return;
  field.robotX = tx;
  field.robotY = ty;
  field.moveDir = direction;
  field.moving = true;
  field.moveStep = 0;
}

// Relies on UpdateField having checked reach and kind through hoverValid in this tick. A mine
// stays a mine until the fade ends, but its cost falls due now: with 14 left, a cost of 15 loses
// the level on the click.
void DigCell(TField& field, FieldSounds& sounds) {
  if (!field.hoverValid) return;
  FieldCell& cell = field.At(field.hoverX, field.hoverY);
  if (cell.isOpened || cell.isFlagged) return;
  field.digX = field.hoverX;
  field.digY = field.hoverY;
  cell.digFade = 255;
  field.digging = true;
  sounds.dig = true;
  cell.isOpened = 1;
  field.exploding = false;
  if (cell.cellKind == kMine) {
    field.mineX = field.digX;
    field.mineY = field.digY;
    field.minePending = true;
    field.timeLeft -= kBlastCost;
    if (field.timeLeft <= 0) FailLevel(field);
  }
}

void ToggleFlag(TField& field) {
  if (!field.hoverValid) return;
  FieldCell& cell = field.At(field.hoverX, field.hoverY);
  cell.isFlagged = !cell.isFlagged;
}

// Runs once, when a step ends. One mine nearby does nothing; from two on, all mines around the
// robot become craters at kBlastCost each, so two at 15 take 30.
void ApplyArrival(TField& field, FieldSounds& sounds) {
  if (field.At(field.robotX, field.robotY).nearMines < 2) return;
  field.blastCells.clear();
  for (const auto& d : kBlastOrder) {
    int x = field.robotX + d[0], y = field.robotY + d[1];
    if (field.Inside(x, y) && field.At(x, y).cellKind == kMine) field.blastCells.push_back({x, y});
  }
  field.exploding = true;
  field.blastFrame = 0;
  field.blastTime = 1;
  sounds.chainBlast = true;
  for (const CellPos& p : field.blastCells) {
    FieldCell& cell = field.At(p.x, p.y);
    cell.cellKind = kCrater;
    cell.isFlagged = 0;
  }
  // The craters are no mines now, so the counts of the ground around them have to drop before the
  // next dig or arrival reads them.
  ComputeNearMines(field);
  field.timeLeft -= kBlastCost * static_cast<int>(field.blastCells.size());
  if (field.timeLeft <= 0) FailLevel(field);
}

// Needs current counts and cleared isVisited marks. Only ground with no mine nearby spreads, so
// numbered ground and walls are opened but end the flood, and no mine is reached.
void FloodOpen(TField& field, int x, int y) {
  // A whole 255 x 255 field can be one region: an explicit stack keeps the depth off the
  // call stack. Every cell is pushed at most once because it is marked when pushed.
  std::vector<CellPos> stack;
  OpenCell(field.At(x, y));
  stack.push_back({x, y});
  while (!stack.empty()) {
    CellPos p = stack.back();
    stack.pop_back();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (!dx && !dy) continue;
        int nx = p.x + dx, ny = p.y + dy;
        if (!field.Inside(nx, ny)) continue;
        FieldCell& n = field.At(nx, ny);
        // Read before OpenCell, which sets isVisited; the other way round nothing would spread.
        bool spreads = n.cellKind == kGround && n.nearMines == 0 && !n.isVisited;
        OpenCell(n);
        if (spreads) stack.push_back({nx, ny});
      }
    }
  }
}

// Advances the field by one tick. Hover and clocks come before the input: digs and flags act on
// the hovered cell, and a dig begun now fades from the next tick on, while a step begun now
// already moves the view.
FieldSounds UpdateField(TField& field, const FieldInput& input) {
  FieldSounds sounds;
  if (field.grid.empty()) return sounds;

  // Exit.
  if (field.At(field.robotX, field.robotY).cellKind == kExit && !field.levelOver)
    CompleteLevel(field, sounds);

  // Hover: whole-number division truncating toward zero, so a pointer up to a cell
  // outside the first column or row still hovers that column or row.
  {
    int cx = static_cast<int>(std::nearbyint(field.fieldCamera.x));
    int cy = static_cast<int>(std::nearbyint(field.fieldCamera.y));
    int column = (input.mouseX - field.originX + cx) / kCellSize;
    int row = (field.originY - input.mouseY - cy) / kCellSize;
    if (field.Inside(column, row)) {
      field.hoverX = static_cast<std::uint8_t>(column);
      field.hoverY = static_cast<std::uint8_t>(row);
      field.hoverValid = true;
      const FieldCell& cell = field.At(column, row);
      std::uint8_t k = cell.cellKind;
      if (k == kCrater || k == kPad || k == kExit || k == kWall || cell.isOpened)
        field.hoverValid = false;
      if (!InReach(field, column, row)) field.hoverValid = false;
    } else {
      field.hoverValid = false;
    }
  }

  // Blast clock.
  if (field.exploding) {
    // A blast starts below this block with blastTime 1, so the nth tick after it sees n here and
    // the blast ends on the 80th.
    if (field.blastTime == 80) {
      field.exploding = false;
      field.blastCells.clear();
    }
    if (field.blastFrame < 47) ++field.blastFrame;
    ++field.blastTime;
  }

  // Dig clock.
  if (field.digging) {
    field.hoverValid = false;
    FieldCell& dug = field.At(field.digX, field.digY);
    // 255 falls by 25 a tick: nine ticks leave 30, the tenth leaves 5 and ends the dig.
    dug.digFade -= 25;
    if (dug.digFade <= 5) {
      dug.digFade = 0;
      field.digging = false;
      if (field.minePending) {
        FieldCell& mine = field.At(field.mineX, field.mineY);
        mine.cellKind = kCrater;
        mine.isFlagged = 0;
        ComputeNearMines(field);
        field.minePending = false;
        field.exploding = true;
        field.blastFrame = 0;
        field.blastTime = 1;
        sounds.mineBlast = true;
      }
      // A dug mine is a crater by now and opens nothing further. The marks FloodOpen leaves are
      // cleared, or the next flood would stop at them.
      if (dug.cellKind == kGround && dug.nearMines == 0 && !dug.isVisited) {
        FloodOpen(field, field.digX, field.digY);
        for (FieldCell& c : field.grid) c.isVisited = 0;
      }
    }
  }

  if (field.exploding || field.moving) field.hoverValid = false;

  // Time budget.
  if (field.clockTicks < kClockPeriod - 1) {
    ++field.clockTicks;
  } else {
    field.clockTicks = 0;
    --field.timeLeft;
  }
  // Runs after the level has ended too: a win whose time runs out before it settles
  // is a loss.
  if (field.timeLeft <= 0 && !field.exploding) FailLevel(field);

  // Digging comes before walking: a dig begun here makes TryMove refuse a step in the same tick.
  // Among the keys, up beats down, then left, then right.
  if (input.digPressed) DigCell(field, sounds);
  if (input.flagPressed) ToggleFlag(field);

  if (input.up) TryMove(field, kUp);
  if (input.down) TryMove(field, kDown);
  if (input.left) TryMove(field, kLeft);
  if (input.right) TryMove(field, kRight);

  if (field.moving) {
    // The view follows the robot, two pixels a tick; screen y grows downwards.
    const CellPos d = StepDelta(field.moveDir);
    field.fieldCamera.x += 2 * d.x;
    field.fieldCamera.y -= 2 * d.y;
    ++field.moveStep;
    if (field.moveStep >= kStepTicks) {
      field.moving = false;
      ApplyArrival(field, sounds);
    }
  }

  // Holds an ended level back until the step, the pending mine and the blast have run out.
  if (field.levelOver && !field.moving && !field.exploding && !field.minePending)
    field.levelSettled = true;
  return sounds;
}

// Draws the highest y first, as level files do. The robot covers a flag, a flag on a closed cell
// covers its kind, and an unknown kind shows as '?'.
std::string DumpField(const TField& field) {
  std::string out;
  for (int y = field.gridHeight - 1; y >= 0; --y) {
    for (int x = 0; x < field.gridWidth; ++x) {
      const FieldCell& c = field.At(x, y);
      char ch = '?';
      switch (c.cellKind) {
        case kGround:
          ch = !c.isOpened ? '-' : c.nearMines ? static_cast<char>('0' + c.nearMines) : '.';
          break;
        case kMine:
          ch = c.isOpened ? '*' : 'm';
          break;
        case kCrater:
          ch = 'o';
          break;
        case kPad:
          ch = 'P';
          break;
        case kExit:
          ch = 'E';
          break;
        case kWall:
          ch = '#';
          break;
      }
      if (c.isFlagged && !c.isOpened) ch = 'F';
      if (x == field.robotX && y == field.robotY) ch = 'R';
      out += ch;
    }
    out += '\n';
  }
  return out;
}

}  // namespace minebot
