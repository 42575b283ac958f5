// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the solver tells about the field: boards that need no guess, hints, and the
// verdict on a click of a recorded play.
#include "solver/solver.h"
#include "sparkfuse/field.h"

namespace sparkfuse {

// The field as the player sees it. Flags are the player's opinion, not knowledge: they
// count as closed cells, so a wrong flag cannot mislead a hint.
solver::Board VisibleBoard(const TMinesField& f);
int CellIndex(const TMinesField& f, int col, int row);
// Row by row, 1 where a mine lies (exploded or not).
std::vector<std::uint8_t> MineLayout(const TMinesField& f);

// The first opening's mines, as PlaceMines lays them (never in the opened cell's column
// or row), but such that the solver clears the board from there without a guess. When
// the bounded search finds none, an ordinary board is kept and noGuessFallback is set.
void PlaceMinesWithoutGuess(TMinesField& f, int col, int row, common::Rng& rng);

// Marks a closed cell the numbers prove safe, or when there is none, the closed cell
// least likely to hold a mine, and puts kHintSeconds on the clock. Nothing happens (false)
// before the first opening or after the game.
bool GiveHint(TMinesField& f, FieldOutput& out);

struct ClickVerdict {
  enum Kind : std::uint8_t {
    kFirst,    // the first opening of a field is always safe
    kSafe,     // the numbers proved every cell it opened safe
    kGuess,    // no cell was provably safe: a forced guess
    kMistake,  // a guess while a provably safe cell existed
  };
  Kind kind = kFirst;
  double risk = 0;       // chance of a mine under what it opened
  int safeExample = -1;  // kMistake: a cell that was provably safe
};
// The verdict on opening (col, row), or chording there, on the field as it stood before.
ClickVerdict JudgeClick(const TMinesField& before, const FieldAction& action);

}  // namespace sparkfuse
