// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working state of Analyse, kept in one object so a caller that analyses many boards
// in a row (the no-guess player) reuses its buffers instead of allocating them each time.
#include <cstdint>
#include <vector>

#include "solver/solver.h"

namespace solver::detail {

// Calls f(neighbour index) for the up to eight neighbours of cell i.
template <class F>
void ForEachNeighbour(int width, int height, int i, F&& f) {
  const int x = i % width, y = i / width;
  for (int dy = -1; dy <= 1; ++dy) {
    const int ny = y + dy;
    if (ny < 0 || ny >= height) continue;
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      if ((dx == 0 && dy == 0) || nx < 0 || nx >= width) continue;
      f(ny * width + nx);
    }
  }
}

class Analyser {
 public:
  void Run(const Board& board, const Options& options, Analysis& out);

 private:
  struct Constraint {
    int cells[8];
    int size = 0;
    int rem = 0;  // mines among `cells`
  };
  // One independent group of the frontier and what its enumeration found.
  struct Group {
    std::vector<int> cells;         // board indices, in enumeration order
    std::vector<int> constraints;   // indices into constraints_
    std::vector<double> count;      // count[k]: placements with k mines
    std::vector<double> cellCount;  // cellCount[p * (size + 1) + k]: of those, p a mine
    bool done = false;
  };

  bool Build(const Board& board);
  bool Deduce();
  bool Process(int c);
  bool PairRule(int a, int b, bool& changed);
  void Reduce(int c);
  void Mark(int cell, int8_t state);
  void Enqueue(int c);
  void MakeGroups();
  bool Enumerate(Group& g, long& budget);
  enum class Combined { kOk, kInconsistent, kOverBudget };
  Combined Combine(long& budget);
  // Proves the cells of an enumerated group that are safe, or mines, in every placement
  // whose mine total k has can[k]; with weights, gives the others their probability.
  // Returns how many it proved mines.
  int Settle(Group& g, const std::vector<uint8_t>& can, const std::vector<long double>* weight,
             double density);
  void Fallback();
  void Inconsistent(const Board& board, Analysis& out);

  int width_ = 0, height_ = 0, n_ = 0;
  int left_ = 0;               // mines not yet flagged or proved
  std::vector<int8_t> state_;  // per cell: 0 open, then kUnknown, kSafe, kMine
  std::vector<double>* prob_ = nullptr;
  std::vector<Constraint> constraints_;
  std::vector<int> cellConsStart_, cellCons_;  // cell -> constraints, compressed rows
  std::vector<int> queue_;
  std::vector<uint8_t> queued_;
  std::vector<int> stamp_;
  int stampNow_ = 0;
  std::vector<Group> groups_;
  std::vector<int> group_;    // per cell: its group or -1
  std::vector<int> local_;    // per cell: position inside its group
  std::vector<int> outside_;  // unknown cells next to no constraint
};

}  // namespace solver::detail
