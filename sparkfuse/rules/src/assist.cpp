// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/assist.h"

#include <algorithm>

namespace sparkfuse {
namespace {

// Links the field to the solver for hints, click verdicts and boards that need no guess.
// VisibleBoard turns a field into what the player can see, and GiveHint and JudgeClick have the
// solver analyse that view, so neither reads hidden mines. PlaceMinesWithoutGuess goes the other
// way and writes a solver layout into the field. Cells travel between the two sides as row-major
// indices from CellIndex.
void SetCounts(TMinesField& f) {
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r)
      if (f.at(c, r).value == 0) f.at(c, r).value = static_cast<std::uint8_t>(CountAround(f, c, r));
}

// The cells a click would open: the cell itself, or a chord's closed unflagged neighbours.
std::vector<int> Targets(const TMinesField& f, const FieldAction& a) {
  std::vector<int> cells;
  if (a.kind == FieldAction::kOpen) {
    // An open action names its one cell without looking at flags or state; anything else is
    // treated as a chord.
    cells.push_back(CellIndex(f, a.col, a.row));
    return cells;
  }
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr) {
      const int c = a.col + dc, r = a.row + dr;
      if ((dc || dr) && f.Inside(c, r) && !f.at(c, r).opened && !f.at(c, r).flagged)
        cells.push_back(CellIndex(f, c, r));
    }
  return cells;
}

}  // namespace

std::vector<std::uint8_t> MineLayout(const TMinesField& f) {
  std::vector<std::uint8_t> mines(static_cast<std::size_t>(f.columns * f.rows));
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) {
      const std::uint8_t v = f.at(c, r).value;
      // An exploded mine still counts, so a layout read after a loss matches the one that was
      // played.
      mines[CellIndex(f, c, r)] = v == kMine || v == kExplodedMine;
    }
  return mines;
}

int CellIndex(const TMinesField& f, int col, int row) {
  // With 9 columns, column 3 of row 2 is 2 * 9 + 3 = 21; GiveHint reverses it with 21 % 9 = 3 and
  // 21 / 9 = 2.
  return row * f.columns + col;
}

solver::Board VisibleBoard(const TMinesField& f) {
  solver::Board b;
  b.width = f.columns;
  b.height = f.rows;
  b.mines = f.mines;
  b.cells.assign(static_cast<std::size_t>(f.columns * f.rows), solver::kClosed);
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) {
      const MineCell& cell = f.at(c, r);
      // Values above 8 are mines and wrong flags, not counts; an opened one stays kClosed for the
      // solver.
      if (cell.opened && cell.value <= 8)
        b.cells[CellIndex(f, c, r)] = static_cast<std::int8_t>(cell.value);
    }
  return b;
}

void PlaceMinesWithoutGuess(TMinesField& f, int col, int row, common::Rng& rng) {
  std::vector<std::uint8_t> forbidden(static_cast<std::size_t>(f.columns * f.rows));
  // Bars the first cell's whole column and row, the same rule PlaceMines follows.
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) forbidden[CellIndex(f, c, r)] = c == col || r == row;
  const solver::NoGuessResult placed =
      solver::PlaceMinesNoGuess(f.columns, f.rows, f.mines, CellIndex(f, col, row), forbidden,
                                [&rng](int n) { return rng.Below(n); });
  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r)
      f.at(c, r).value = placed.mines[CellIndex(f, c, r)] ? kMine : 0;
  // The counts come last because CountAround needs every mine in place.
  SetCounts(f);
  f.noGuessFallback = placed.fallback;
}

bool GiveHint(TMinesField& f, FieldOutput& out) {
  if (f.openCount == 0 || f.gameOver) return false;
  const solver::Analysis a = solver::Analyse(VisibleBoard(f));
  int best = -1;
  bool safe = false;
  // A proven safe cell wins over any probability; flagged ones are skipped since a click cannot
  // open them.
  for (int i : a.safe)
    if (!f.at(i % f.columns, i / f.columns).flagged) {
      best = i;
      safe = true;
      break;
    }
  if (best < 0) {
    for (int c = 0; c < f.columns; ++c)
      for (int r = 0; r < f.rows; ++r) {
        const MineCell& cell = f.at(c, r);
        const int i = CellIndex(f, c, r);
        // Strictly less, so among equal risks the first cell in column order stays.
        if (!cell.opened && !cell.flagged && (best < 0 || a.probability[i] < a.probability[best]))
          best = i;
      }
  }
  if (best < 0) return false;
  f.hintCol = static_cast<std::int16_t>(best % f.columns);
  f.hintRow = static_cast<std::int16_t>(best / f.columns);
  f.hintSafe = safe;
  ++f.hints;
  // The price of a hint is added to the clock itself, so it also shows up in the result's time.
  f.elapsed += kHintSeconds;
  out.actions.push_back({FieldAction::kHint, f.hintCol, f.hintRow});
  return true;
}

ClickVerdict JudgeClick(const TMinesField& before, const FieldAction& action) {
  ClickVerdict v;
  if (before.openCount == 0) return v;
  const solver::Analysis a = solver::Analyse(VisibleBoard(before));
  const std::vector<int> targets = Targets(before, action);
  double clear = 1;
  bool allSafe = true;
  for (int i : targets) {
    // The chance that all targets are clear is taken as a product: risks 0.5 and 0.2 give 0.5 *
    // 0.8 = 0.4, hence a risk of 0.6.
    clear *= 1 - a.probability[i];
    allSafe &= std::binary_search(a.safe.begin(), a.safe.end(), i);
  }
  v.risk = 1 - clear;
  // With no targets at all the flag is still true, and the click is judged safe.
  if (allSafe) {
    v.kind = ClickVerdict::kSafe;
    v.risk = 0;
  } else if (!a.safe.empty()) {
    // A mistake means a safe cell was on offer; one is handed back as the example.
    v.kind = ClickVerdict::kMistake;
    v.safeExample = a.safe.front();
  } else {
    v.kind = ClickVerdict::kGuess;
  }
  return v;
}

}  // namespace sparkfuse
