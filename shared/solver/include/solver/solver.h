// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a player can know about a minesweeper board from its open numbers, its flags and
// the total mine count: which closed cells are certainly safe or certainly mines, and the
// probability of a mine under every other closed cell (all placements that fit the numbers
// and the count equally likely). Also the means to make boards that are cleared without a
// guess, and their 3BV.
//
// Everything here is deterministic: the work is bounded by a count of enumeration nodes,
// never by the clock, so the same board gives the same answer on every machine.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace solver {

constexpr int8_t kClosed = -1;  // cell values in Board::cells
constexpr int8_t kFlag = -2;    // a flag is trusted as a mine by Analyse

struct Board {
  int width = 0, height = 0;
  std::vector<int8_t> cells;  // row-major; kClosed, kFlag, or 0..8 for an open number
  int mines = 0;              // total mines on the board (flags included)
};

struct Options {
  // Bound on the work over the frontier, in nodes of its enumeration; the room for each
  // group's counts and the steps that weigh the groups by the remaining count are paid from
  // it too. Past it, Analyse gives the fallback below.
  long max_nodes = 2'000'000;
};

struct Analysis {
  std::vector<int> safe;            // closed cells proved safe (indices), ascending
  std::vector<int> mines;           // closed cells proved mines, ascending
  std::vector<double> probability;  // per cell: P(mine) for closed cells, 1 for flags, 0 for open
  // false when the node bound forced the fallback: `safe` and `mines` then hold what the
  // single-cell and pair deductions, the frontier groups that were enumerated in full (each
  // on its own, without the count) and the count alone prove, and every other closed cell
  // gets the density of the mines left over the cells left.
  bool exact = true;
  // false when no mine placement fits the numbers, the flags and the count (or the board is
  // malformed: cells not width*height long, a value out of range); `safe` and `mines` are
  // then empty and the closed cells get the plain density.
  bool consistent = true;
};

Analysis Analyse(const Board& board, const Options& options = {});

// A board written as it looks, for tests and tools: rows separated by '/' or new lines,
// one character per cell ('.' closed, 'F' or '*' flag, '0'..'8' an open number), spaces
// ignored. Rows of unequal length or any other character give an empty board (0x0).
//   BoardFromText("1 2 1 / . . .", 2)
Board BoardFromText(std::string_view text, int mines);

// Boards without guessing.
// Does a player who opens `first` on this layout (mines[i] != 0 is a mine) clear the whole
// board by deduction alone (Analyse's safe cells, opened with flood fill of zeros), never
// guessing? False for a malformed call (sizes, `first` out of range or on a mine).
bool ClearsWithoutGuess(int width, int height, const std::vector<uint8_t>& mines, int first);

struct NoGuessResult {
  std::vector<uint8_t> mines;
  bool fallback = false;
  int attempts = 0;
};

// Places `count` mines, none where forbidden[i] != 0 (the caller forbids at least the first
// cell and whatever its rules keep free), so that ClearsWithoutGuess holds from `first`.
// random(n) returns a uniform integer in [0, n) (the game passes its own generator, so play
// stays reproducible from its seed). Each attempt starts from a random layout and plays it;
// whenever the deduction stalls, one mine of the undecided frontier moves to a free cell no
// open number sees and the play goes on. Without such a cell the mine goes, a few times, to
// a free closed cell next to the open region, else into the open region, and the play then
// starts over from `first`. At most 4 * count + 64 moves per attempt; a layout that seems
// done after moves is played again from `first`. At most max_attempts attempts; if none
// works, returns the last layout with fallback = true. When fewer than `count` cells are
// allowed, they all get a mine and fallback is true; a malformed call (sizes, `first` off the
// board) gives an empty vector and fallback = true. `first` never gets a mine.
NoGuessResult PlaceMinesNoGuess(int width, int height, int count, int first,
                                const std::vector<uint8_t>& forbidden,
                                const std::function<int(int)>& random, int max_attempts = 1000);

// 3BV: the least number of clicks that clears the board (openings + number cells not next
// to an opening).
int ThreeBV(int width, int height, const std::vector<uint8_t>& mines);

}  // namespace solver
