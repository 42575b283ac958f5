// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/field.h"

#include <algorithm>
#include <cmath>

#include "common/i18n.h"
#include "solver/solver.h"
#include "sparkfuse/assist.h"

namespace sparkfuse {
namespace {

// Plays a round of the minefield. NewField lays out a closed grid, and UpdateField takes one step
// of input through the buttons, the clock, the keyboard, the mouse chord and then the cells.
// Clicks and chords lead to UncoverCell, which places the mines on the first opening and settles
// loss or win. Sounds, actions, explosions and finished games are collected in FieldOutput for the
// caller. Two fields steer it all: while openCount is 0 the next opening still has to place mines,
// and gameOver stops the clock and further moves.
void Play(FieldOutput& out, SoundId id) {
  out.sounds.push_back({SoundCommand::kPlay, id});
}

// A cell that is uncovered, or a game that ends, shows at once in full: the fade-in
// only runs on closed cells of a running game, so a cell opened by the flood while it
// was still appearing would otherwise stay faint (or invisible) for the rest of the game.
void FinishFade(MineCell& cell) {
  if (cell.timer < 0) cell.timer = 0;
  // 250 is the level the fade-in ends at and CanOpen asks for.
  cell.alpha = 250;
}

void FinishAllFades(TMinesField& f) {
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) FinishFade(f.at(c, r));
}

void LoseByMine(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out) {
  out.finished.push_back(ResultOf(f));
  Play(out, SoundId::kBombActivate);
  FinishAllFades(f);
  for (int c = 0; c < f.columns; ++c) {
    for (int r = 0; r < f.rows; ++r) {
      // The mine that was hit keeps timer 0 from the fade reset, so its fuse starts burning at
      // once.
      if (c == col && r == row) continue;
      MineCell& cell = f.at(c, r);
      if (cell.value == kMine) {
        cell.opened = true;
        // A negative timer delays the fuse by up to three seconds: at -1.5 this mine goes off 1.5
        // seconds after the one that was hit. Without the spread all would burst in one step.
        cell.timer = static_cast<float>(-3.0 * env.rng.Unit());
      } else if (cell.flagged) {
        // The flag stood on a cell without a mine. Its count is overwritten, which is harmless
        // only because the round is over.
        cell.value = kWrongFlag;
        cell.opened = true;
      }
    }
  }
  f.gameOver = true;
  f.won = false;
}

void Win(TMinesField& f, FieldOutput& out) {
  FinishAllFades(f);
  // The cells still closed are exactly the mines, so they are flagged for display; flagsLeft and
  // clicks stay as they were.
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r)
      if (!f.at(c, r).opened) f.at(c, r).flagged = true;
  f.gameOver = true;
  // Must be set before ResultOf below, which copies it into the result.
  f.won = true;
  // A field can be cleared while the clock still counts down (one flood in "Loser");
  // that time is 0 seconds, not a negative number wrapped round to 65535.
  const int seconds = std::max(0, RoundHalfEven(f.elapsed));
  UpdateBest(f, static_cast<std::uint16_t>(seconds));
  out.saveBestTimes = true;
  out.finished.push_back(ResultOf(f));
}

// Opens a closed cell as a click does: only once it has appeared, never under a flag.
bool CanOpen(const MineCell& cell) {
  return !cell.opened && !cell.flagged && cell.timer == 0 && cell.alpha >= 250;
}

void Open(TMinesField& f, MineCell& cell, FieldEnv& env, FieldOutput& out) {
  cell.opened = true;
  // Counted before uncovering, because UncoverCell may end the game and copy the clicks into its
  // result.
  ++f.clicks;
  out.actions.push_back({FieldAction::kOpen, static_cast<std::int16_t>(cell.col),
                         static_cast<std::int16_t>(cell.row)});
  UncoverCell(f, cell.col, cell.row, env, out);
}

// The cell under the mouse, or null.
MineCell* CellAt(TMinesField& f, int x, int y) {
  // Tested before dividing: integer division rounds towards zero, so a mouse a few pixels left of
  // or above the field would otherwise land in column or row 0.
  if (x < f.originX || y < f.originY) return nullptr;
  const int col = (x - f.originX) / kCellPixels, row = (y - f.originY) / kCellPixels;
  return f.Inside(col, row) ? &f.at(col, row) : nullptr;
}

void ChordAndCount(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out) {
  // A chord that opened no cell is not a click.
  if (!Chord(f, col, row, env, out)) return;
  ++f.clicks;
}

// The keyboard's cursor and the keys that act on its cell.
void UpdateKeyboard(TMinesField& f, const FieldInput& in, FieldEnv& env, FieldOutput& out) {
  if (in.mouseMoved) f.cursorShown = false;
  if (in.cursorDx || in.cursorDy) {
    // The first arrow key only brings the cursor up where it is; it moves from the next press on.
    if (f.cursorShown) {
      f.cursorCol =
          static_cast<std::int8_t>(std::clamp(f.cursorCol + in.cursorDx, 0, f.columns - 1));
      f.cursorRow = static_cast<std::int8_t>(std::clamp(f.cursorRow + in.cursorDy, 0, f.rows - 1));
    }
    f.cursorShown = true;
  }
  // Hints work without a visible cursor, hence before the check below.
  if (in.hintKey) GiveHint(f, out);
  if (!f.cursorShown || f.gameOver) return;
  MineCell& cell = f.at(f.cursorCol, f.cursorRow);
  if (in.openKey && CanOpen(cell)) Open(f, cell, env, out);
  // gameOver is asked again because the opening just above may have ended the round.
  if (in.flagKey && !f.gameOver && !cell.opened && cell.timer == 0 && cell.alpha >= 250)
    ToggleFlag(f, cell, out);
  if (in.chordKey && !f.gameOver) ChordAndCount(f, f.cursorCol, f.cursorRow, env, out);
}

// A middle click, or both buttons down together and let go, on an open number.
void UpdateMouseChord(TMinesField& f, const FieldInput& in, FieldEnv& env, FieldOutput& out) {
  // chordArmed was set in an earlier step with both buttons down. The first release of either
  // fires the chord and disarms it, so letting go of the second does nothing.
  const bool bothReleased = f.chordArmed && (in.leftReleased || in.rightReleased);
  if (bothReleased) f.chordArmed = false;
  if (in.leftHeld && in.rightHeld) f.chordArmed = true;
  if (!in.middleReleased && !bothReleased) return;
  MineCell* cell = CellAt(f, in.mouseX, in.mouseY);
  if (cell && cell->opened) ChordAndCount(f, cell->col, cell->row, env, out);
}

}  // namespace

void CreateField(TMinesField& f, FieldEnv& env) {
  env.particles.Clear();
  f = TMinesField{};
}

void NewField(TMinesField& f, int mode, FieldEnv& env, FieldOutput& out) {
  // Has to come first: a game left halfway is reported with its own mode, clicks and time, all
  // overwritten below.
  if (GameInProgress(f)) out.finished.push_back(ResultOf(f));
  // Wraps in both directions: -1 becomes the last mode and kModeCount becomes 0. The second
  // addition is needed because % keeps the sign of a negative number.
  mode = ((mode % kModeCount) + kModeCount) % kModeCount;
  const ModeInfo& m = kModes[mode];
  f.columns = m.columns;
  f.rows = m.rows;
  f.mines = m.mines;
  f.mode = static_cast<std::uint8_t>(mode);
  f.openCount = 0;
  f.gameOver = f.won = false;
  f.flagsLeft = static_cast<std::int8_t>(m.mines);
  f.elapsed = kClockStart;
  // Centres the field by going back 12 pixels per column from the middle: 30 columns on a 1024
  // pixel wide screen start at 512 - 360 = 152.
  f.originX = static_cast<std::uint16_t>(env.resX / 2 - f.columns * 12);
  f.originY = static_cast<std::uint16_t>(env.resY / 2 - f.rows * 12);
  f.extentX = static_cast<std::uint16_t>(f.columns * kCellPixels);
  f.extentY = static_cast<std::uint16_t>(f.rows * kCellPixels);
  f.clicks = 0;
  f.hints = 0;
  f.hintCol = f.hintRow = -1;
  f.hintSafe = false;
  f.noGuessFallback = false;
  f.chordArmed = false;
  // A cursor in use keeps its place across a restart, a hidden one goes back to the middle.
  if (!f.cursorShown) {
    f.cursorCol = static_cast<std::int8_t>(f.columns / 2);
    f.cursorRow = static_cast<std::int8_t>(f.rows / 2);
  }
  // The new mode may be smaller than the last, and UpdateKeyboard indexes the grid with the cursor
  // unchecked.
  f.cursorCol = static_cast<std::int8_t>(std::min<int>(f.cursorCol, f.columns - 1));
  f.cursorRow = static_cast<std::int8_t>(std::min<int>(f.cursorRow, f.rows - 1));

  auto setUp = [&](TGameButton& b, const char* caption, int dy) {
    b.caption = caption;
    b.x = static_cast<std::uint16_t>(f.originX + f.extentX - 82);
    b.y = static_cast<std::uint16_t>(f.originY + f.extentY + dy);
    // Without a measuring function the width is 0, and UpdateGameButton then never finds the mouse
    // over the button.
    b.w = env.text.width ? env.text.width(b.caption) : 0;
    b.h = env.text.height;
    b.color = kButtonColor;
    b.clicked = false;
  };
  setUp(f.resetButton, common::i18n::Tr("Reset"), 20);
  setUp(f.menuButton, common::i18n::Tr("Menu"), 45);

  out.loadBestTimes = true;

  // Clears the whole array, not just this mode's part, so nothing of a larger field remains.
  for (auto& column : f.cells)
    for (auto& cell : column) cell = MineCell{};
  for (int c = 0; c < f.columns; ++c) {
    for (int r = 0; r < f.rows; ++r) {
      MineCell& cell = f.at(c, r);
      cell.col = static_cast<std::uint16_t>(c);
      cell.row = static_cast<std::uint16_t>(r);
      cell.alpha = 0;
      // Gives each cell a wait of 0 to 20 whole steps before it fades in: a draw of 240 gives 240
      // / 24 = 10, stored as -10. It must be whole, since UpdateCell counts up by 1 until it is
      // exactly 0.
      cell.timer = static_cast<float>(-RoundHalfEven(env.rng.Below(480) / 24.0));
      cell.x = static_cast<float>(f.originX + kCellPixels * c);
      cell.y = static_cast<float>(f.originY + kCellPixels * r);
    }
  }
  out.sounds.push_back({SoundCommand::kStopAll, SoundId::kNewField});
  Play(out, SoundId::kNewField);
}

void UpdateGameButton(TGameButton& b, const FieldInput& in) {
  bool over =
      in.mouseX >= b.x && in.mouseX < b.x + b.w && in.mouseY >= b.y && in.mouseY < b.y + b.h;
  b.color = over ? kButtonHotColor : kButtonColor;
  // Only the release counts; the press may have begun elsewhere.
  b.clicked = over && in.leftReleased;
}

void UpdateField(TMinesField& f, const FieldInput& in, FieldEnv& env, FieldOutput& out) {
  // Bursts move on even with no field set up or with the round over.
  env.particles.UpdateAll();
  if (f.columns == 0) return;

  UpdateGameButton(f.resetButton, in);
  UpdateGameButton(f.menuButton, in);
  // The new field takes part in the rest of this step, clock included.
  if (in.enterReleased || f.resetButton.clicked) NewField(f, f.mode, env, out);
  if (in.escapeReleased || f.menuButton.clicked) {
    out.toMenu = true;
    out.sounds.push_back({SoundCommand::kStopAll, SoundId::kClick});
    return;  // the field rests, untouched, while the menu is shown
  }

  if (!f.gameOver) {
    // The clock runs from the start of the field, not from the first opening.
    f.elapsed += in.stepMs * 0.001f;
    if (f.elapsed >= kTimeLimit) {
      f.gameOver = true;
      f.won = false;
      FinishAllFades(f);
      // Running out of time before any cell was opened is not reported as a game.
      if (f.openCount > 0) out.finished.push_back(ResultOf(f));
    }
  }
  // Chords are handled before the cells, so a release that opens a cell in the loop below is not
  // also taken as a chord on that new number.
  if (!f.gameOver) {
    UpdateKeyboard(f, in, env, out);
    UpdateMouseChord(f, in, env, out);
  }
  // A won field stands still, while a lost one is still updated so that its mines burn and burst.
  if (!f.won) {
    for (int c = 0; c < f.columns; ++c)
      for (int r = 0; r < f.rows; ++r) UpdateCell(f, f.at(c, r), in, env, out);
  }
}

void UpdateCell(TMinesField& f, MineCell& cell, const FieldInput& in, FieldEnv& env,
                FieldOutput& out) {
  // gameOver alone is enough to get here, so after a time-out the mines burn too, although none
  // was opened.
  if (cell.opened || f.gameOver) {
    if (cell.value == kMine) {
      if (cell.timer > kFuseSeconds) {
        // False when all particle slots are taken; the mine still explodes and is reported, just
        // without sparks.
        bool burst =
            env.particles.AddEffect(kEffectBoom, 0xFFFFFF, cell.x + 12, cell.y + 12, env.rng);
        Play(out, SoundId::kExpl);
        out.explosions.push_back({cell.col, cell.row, burst});
        cell.timer = 0;
        // The new value keeps this mine out of the branch from now on, so it bursts once.
        cell.value = kExplodedMine;
      }
      cell.timer += in.stepMs * 0.001f;
    }
    return;
  }

  auto left = static_cast<int>(RoundHalfEven(cell.x));
  auto top = static_cast<int>(RoundHalfEven(cell.y));
  cell.hover = in.mouseX >= left && in.mouseX < left + kCellPixels && in.mouseY >= top &&
               in.mouseY < top + kCellPixels;

  // First phase of appearing: a whole negative timer counted in steps, not milliseconds. A
  // fraction would jump over 0 and the cell would never show.
  if (cell.timer != 0) {
    cell.timer += 1;
    return;
  }
  // Second phase: 5 per step takes alpha from 0 to 250 in 50 steps. Clicks are ignored until then.
  if (cell.alpha < 250) {
    cell.alpha = static_cast<std::uint8_t>(cell.alpha + 5);
    return;
  }
  if (!cell.hover) {
    cell.pressed = false;
    return;
  }
  // Flags come before the opening, so a flag set in this step already protects the cell from a
  // left release in the same step.
  if (in.rightReleased) ToggleFlag(f, cell, out);
  if (cell.flagged) return;
  // Uses pressed from the step before, which is why it is only refreshed afterwards. Leaving the
  // cell clears it.
  if (in.leftReleased && cell.pressed) Open(f, cell, env, out);
  cell.pressed = in.leftHeld;
}

void ToggleFlag(TMinesField& f, MineCell& cell, FieldOutput& out) {
  // Only setting a flag needs one in stock; taking one off works at 0 too.
  if (!cell.flagged && f.flagsLeft <= 0) {
    out.sounds.push_back({SoundCommand::kPlayUnlessPlaying, SoundId::kError});
    return;
  }
  f.flagsLeft = static_cast<std::int8_t>(f.flagsLeft + (cell.flagged ? 1 : -1));
  cell.flagged = !cell.flagged;
  ++f.clicks;
  out.actions.push_back({FieldAction::kFlag, static_cast<std::int16_t>(cell.col),
                         static_cast<std::int16_t>(cell.row)});
}

int FlagsAround(const TMinesField& f, int col, int row) {
  int n = 0;
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if ((dc || dr) && f.Inside(col + dc, row + dr) && f.at(col + dc, row + dr).flagged) ++n;
  return n;
}

bool Chord(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out) {
  // Only an open number with exactly that many flags around it can be chorded, so a 2 with one or
  // three flags does nothing.
  if (f.gameOver || !f.Inside(col, row)) return false;
  const MineCell& centre = f.at(col, row);
  if (!centre.opened || centre.value < 1 || centre.value > 8) return false;
  if (FlagsAround(f, col, row) != centre.value) return false;
  // Recorded as soon as the flags match, even if no neighbour turns out to be openable.
  out.actions.push_back(
      {FieldAction::kChord, static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)});
  bool opened = false;
  // Both loops watch gameOver, since any neighbour may be a mine or the last cell needed. With a
  // misplaced flag the real mine is unflagged and gets opened here.
  for (int dc = -1; dc <= 1 && !f.gameOver; ++dc)
    for (int dr = -1; dr <= 1 && !f.gameOver; ++dr) {
      if (!(dc || dr) || !f.Inside(col + dc, row + dr)) continue;
      MineCell& cell = f.at(col + dc, row + dr);
      // Also skips neighbours that a flood from an earlier one has opened already; they must not
      // be counted twice.
      if (!CanOpen(cell)) continue;
      cell.opened = true;
      UncoverCell(f, cell.col, cell.row, env, out);
      opened = true;
    }
  return opened;
}

int ThreeBV(const TMinesField& f) {
  // No mines are placed before the first opening, so there is nothing to measure.
  if (f.openCount == 0 && !f.gameOver) return 0;
  return solver::ThreeBV(f.columns, f.rows, MineLayout(f));
}

bool GameInProgress(const TMinesField& f) {
  return f.columns > 0 && f.openCount > 0 && !f.gameOver;
}

GameResult ResultOf(const TMinesField& f) {
  GameResult r;
  r.mode = f.mode;
  r.won = f.won;
  // An elapsed time of 12.34 seconds becomes 123 tenths; a clock still below zero becomes 0.
  r.tenths = static_cast<std::uint32_t>(std::max(0, RoundHalfEven(f.elapsed * 10.0)));
  r.threeBV = static_cast<std::uint16_t>(ThreeBV(f));
  r.clicks = f.clicks;
  r.hints = f.hints;
  return r;
}

// Callers set the cell's opened flag first; the number branch here only counts it. Mines are laid
// at the first call, so that the layout can keep clear of the chosen cell.
void UncoverCell(TMinesField& f, int col, int row, FieldEnv& env, FieldOutput& out) {
  if (!f.Inside(col, row)) return;
  if (f.openCount == 0) {
    if (f.noGuess)
      PlaceMinesWithoutGuess(f, col, row, env.rng);
    else
      PlaceMines(f, col, row, env.rng);
  }
  MineCell& cell = f.at(col, row);
  FinishFade(cell);
  if (cell.value == 0) {
    FloodOpen(f, col, row);
    Play(out, SoundId::kOpen);
  } else if (cell.value <= 8) {
    ++f.openCount;
    Play(out, SoundId::kClick);
  } else if (cell.value == kMine) {
    LoseByMine(f, col, row, env, out);
  }
  // Won when only mines are left closed: 81 cells with 10 mines need 71 open. After a loss
  // gameOver is set and this is passed over.
  if (!f.gameOver && f.columns * f.rows - f.openCount == f.mines) Win(f, out);
}

void PlaceMines(TMinesField& f, int col, int row, common::Rng& rng) {
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) f.at(c, r).value = 0;
  // Cells outside the first cell's column and row; every mode leaves far more than it
  // needs, the bound only keeps the draw loop finite.
  int free = std::max(0, (f.columns - 1) * (f.rows - 1));
  // A 9 by 9 field has 8 * 8 = 64 cells to draw from.
  int count = std::min<int>(f.mines, free);
  for (int m = 0; m < count; ++m) {
    int c, r;
    // Draws again for a cell that has a mine or shares the first cell's column or row. Diagonal
    // neighbours are allowed, so the first cell may show a number up to 4.
    do {
      c = rng.Below(f.columns);
      r = rng.Below(f.rows);
    } while (f.at(c, r).value != 0 || c == col || r == row);
    f.at(c, r).value = kMine;
  }
  // Counts can be written in place: they are at most 8 and never mistaken for kMine by
  // CountAround.
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r)
      if (f.at(c, r).value == 0) f.at(c, r).value = static_cast<std::uint8_t>(CountAround(f, c, r));
}

int CountAround(const TMinesField& f, int col, int row) {
  int n = 0;
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if ((dc || dr) && f.Inside(col + dc, row + dr) && f.at(col + dc, row + dr).value == kMine)
        ++n;
  return n;
}

void FloodOpen(TMinesField& f, int col, int row) {
  if (!f.Inside(col, row)) return;
  // Each cell enters the stack at most once per neighbour, so 8 x 480 bounds it.
  std::vector<std::pair<std::int8_t, std::int8_t>> todo;
  // Opens and counts one cell, and stacks its neighbours only if it is a 0, so the flood ends at
  // the numbers around it. Flagged cells are left closed.
  auto open = [&](int c, int r) {
    MineCell& cell = f.at(c, r);
    cell.opened = true;
    FinishFade(cell);
    ++f.openCount;
    if (cell.value != 0) return;
    for (int dc = 1; dc >= -1; --dc)
      for (int dr = 1; dr >= -1; --dr) {
        int nc = c + dc, nr = r + dr;
        if ((dc || dr) && f.Inside(nc, nr) && !f.at(nc, nr).opened && !f.at(nc, nr).flagged)
          todo.emplace_back(static_cast<std::int8_t>(nc), static_cast<std::int8_t>(nr));
      }
  };
  // The first cell skips the opened test below, because UncoverCell's callers have already marked
  // it.
  open(col, row);
  while (!todo.empty()) {
    auto [c, r] = todo.back();
    todo.pop_back();
    // Two zeros can stack the same neighbour; without this test it would raise openCount twice and
    // bring the win too early.
    if (!f.at(c, r).opened) open(c, r);
  }
}

void UpdateBest(TMinesField& f, std::uint16_t seconds) {
  std::uint16_t& best = f.bestTimes[f.mode % kModeCount];
  best = std::min(best, seconds);
}

int OpenCellFrame(const MineCell& cell) {
  int fuse = 0;
  // Taking off a half before rounding gives roughly the whole seconds burnt: timer 1.7 gives 1.2,
  // then 1. A mine still waiting on a negative timer stays at 0.
  if (cell.timer >= 0) fuse = static_cast<int>(RoundHalfEven(cell.timer - 0.5));
  // Only a burning mine shows a fuse: frames 9, 10, 11. A long engine step can push its
  // timer past the last frame before it goes off.
  fuse = cell.value == kMine ? std::clamp(fuse, 0, 2) : 0;
  return std::min(cell.value + fuse, 15);
}

int ClosedCellFrame(const MineCell& cell) {
  // 0 at rest, 1 under the mouse, 2 when also held down.
  return int{cell.hover} + int{cell.pressed};
}

int ClockValue(const TMinesField& f) {
  // The sign is dropped, so a clock at -2.6 reads 3 and counts down to 0 before it rises.
  return static_cast<int>(RoundHalfEven(std::fabs(static_cast<double>(f.elapsed))));
}

std::string DumpField(const TMinesField& f, bool reveal) {
  std::string s;
  // Rows are the outer loop so that the text reads like the screen, one line per row.
  for (int r = 0; r < f.rows; ++r) {
    for (int c = 0; c < f.columns; ++c) {
      const MineCell& cell = f.at(c, r);
      char ch;
      if (cell.opened) {
        if (cell.value == 0)
          ch = '.';
        else if (cell.value <= 8)
          ch = static_cast<char>('0' + cell.value);
        else if (cell.value == kMine)
          ch = 'M';
        else if (cell.value == kExplodedMine)
          ch = 'X';
        else
          ch = 'x';
      } else if (cell.flagged) {
        ch = 'F';
      } else {
        // Reveal marks only unflagged mines; a flagged cell stays F whether or not it is right.
        ch = reveal && (cell.value == kMine || cell.value == kExplodedMine) ? '*' : '#';
      }
      s += ch;
    }
    s += '\n';
  }
  return s;
}

}  // namespace sparkfuse
