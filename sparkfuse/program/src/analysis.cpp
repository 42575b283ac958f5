// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/analysis.h"

#include <string>

#include "sparkfuse/assist.h"
#include "sparkfuse/game.h"
#include "sparkfuse/statistics.h"

namespace sparkfuse {
namespace {

// Prints a replayed play to the stream given to StartAnalysis, with its progress kept in one
// static Analyst. In a step, BeforeFieldStep has to copy the field before the step changes it,
// because ReportStep judges the clicks against that copy and prints the games that ended. A game's
// heading waits for its first action, and gameShown ties that heading to the closing line.
struct Analyst {
  std::FILE* out = nullptr;
  TMinesField before;
  int games = 0;
  int clicks = 0;
  bool gameShown = false;
};

Analyst& A() {
  static Analyst analyst;
  return analyst;
}

std::string Cell(int col, int row) {
  return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
}

std::string Percent(double share) {
  return FixedText(100 * share, 1) + "%";
}

void PrintVerdict(const TMinesField& before, const FieldAction& action) {
  Analyst& a = A();
  const ClickVerdict v = JudgeClick(before, action);
  std::string text;
  switch (v.kind) {
    case ClickVerdict::kFirst:
      text = "first opening, always safe";
      break;
    case ClickVerdict::kSafe:
      text = "safe by deduction";
      break;
    case ClickVerdict::kGuess:
      text = "forced guess, risk " + Percent(v.risk);
      break;
    case ClickVerdict::kMistake:
      // safeExample counts cells row by row: on a board 30 columns wide, 65 becomes column 5, row
      // 2.
      text = "mistake: " + Cell(v.safeExample % before.columns, v.safeExample / before.columns) +
             " was provably safe; risk " + Percent(v.risk);
      break;
  }
  // Only opens and chords reach this count; flags and hints are printed without a number.
  std::fprintf(a.out, "  click %d %s %s: %s\n", ++a.clicks,
               action.kind == FieldAction::kChord ? "chord" : "open",
               Cell(action.col, action.row).c_str(), text.c_str());
}

}  // namespace

void StartAnalysis(std::FILE* out) {
  // A fresh Analyst restarts the game and click numbers as well as dropping the old field copy.
  A() = Analyst{};
  A().out = out;
}

bool Analysing() {
  return A().out != nullptr;
}

void BeforeFieldStep(const TMinesField& f) {
  A().before = f;
}

void ReportStep(const TMinesField& f, const FieldOutput& out) {
  Analyst& a = A();
  if (!a.out) return;
  for (const FieldAction& action : out.actions) {
    if (!a.gameShown) {
      std::fprintf(a.out, "game %d: %s\n", ++a.games, kModes[f.mode % kModeCount].name);
      a.gameShown = true;
      a.clicks = 0;
    }
    if (action.kind == FieldAction::kFlag)
      std::fprintf(a.out, "  flag %s\n", Cell(action.col, action.row).c_str());
    else if (action.kind == FieldAction::kHint)
      std::fprintf(a.out, "  hint %s (+10 sec)\n", Cell(action.col, action.row).c_str());
    else
      PrintVerdict(a.before, action);
  }
  // Endings come after the step's actions, so the click that ended a game is printed above its
  // result.
  for (const GameResult& r : out.finished) {
    if (!a.gameShown) continue;  // a game left before its first click was never played
    if (r.won)
      std::fprintf(a.out, "  won after %s sec: 3BV %d, 3BV/s %s, clicks %d, efficiency %s\n",
                   FixedText(r.tenths / 10.0, 1).c_str(), r.threeBV,
                   FixedText(ThreeBVPerSecond(r.threeBV, r.tenths), 2).c_str(), r.clicks,
                   Percent(Efficiency(r.threeBV, r.clicks)).c_str());
    else
      std::fprintf(a.out, "  lost after %s sec, %d clicks, on a board of 3BV %d\n",
                   FixedText(r.tenths / 10.0, 1).c_str(), r.clicks, r.threeBV);
    // The board behind it: '*' a mine, 'F' a flag, '#' closed, '.' and digits open.
    std::fprintf(a.out, "%s", DumpField(f, true).c_str());
    // The next action, even in a later step, then prints a new heading and counts its clicks from
    // 1.
    a.gameShown = false;
  }
  std::fflush(a.out);
}

}  // namespace sparkfuse
