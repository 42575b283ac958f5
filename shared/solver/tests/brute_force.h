// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plainest possible answer to what Analyse computes, for tests and the fuzz target:
// every placement of the closed cells is tried, and the counts give the exact
// probabilities. Only for boards of about 20 closed cells or fewer.
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace solver::testing {

template <class F>
void Around(int w, int h, int i, F&& f) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = i % w + dx, y = i / w + dy;
      if ((dx || dy) && x >= 0 && x < w && y >= 0 && y < h) f(y * w + x);
    }
}

struct BruteForce {
  bool consistent = false;
  std::vector<double> probability;  // as Analysis::probability
};

inline BruteForce Enumerate(const Board& b) {
  const int n = static_cast<int>(b.cells.size());
  std::vector<int> closed;
  int flags = 0;
  for (int i = 0; i < n; ++i) {
    if (b.cells[i] == kClosed) closed.push_back(i);
    flags += b.cells[i] == kFlag;
  }
  const int left = b.mines - flags;
  std::vector<double> hits(n, 0);
  double total = 0;
  std::vector<uint8_t> mine(n);
  for (uint32_t set = 0; set < (1u << closed.size()); ++set) {
    if (std::popcount(set) != left) continue;
    for (int i = 0; i < n; ++i) mine[i] = b.cells[i] == kFlag;
    for (size_t k = 0; k < closed.size(); ++k) mine[closed[k]] = (set >> k) & 1;
    bool fits = true;
    for (int i = 0; i < n && fits; ++i) {
      if (b.cells[i] < 0) continue;
      int around = 0;
      Around(b.width, b.height, i, [&](int j) { around += mine[j]; });
      fits = around == b.cells[i];
    }
    if (!fits) continue;
    ++total;
    for (int c : closed) hits[c] += mine[c];
  }
  BruteForce r;
  r.consistent = total > 0;
  r.probability.resize(n);
  for (int i = 0; i < n; ++i)
    r.probability[i] = b.cells[i] == kFlag ? 1.0 : total > 0 ? hits[i] / total : 0.0;
  return r;
}

// Where an exact analysis differs from the brute force: empty when they agree.
inline std::string Disagreement(const Board& b, const Analysis& a, const BruteForce& truth) {
  std::ostringstream why;
  if (a.consistent != truth.consistent) {
    why << "consistent " << a.consistent << ", brute force " << truth.consistent;
    return why.str();
  }
  if (!truth.consistent) return "";
  std::vector<int> safe, mines;
  for (int i = 0; i < static_cast<int>(b.cells.size()); ++i) {
    if (std::abs(a.probability[i] - truth.probability[i]) > 1e-9)
      why << "cell " << i << ": " << a.probability[i] << ", brute force " << truth.probability[i]
          << "\n";
    if (b.cells[i] != kClosed) continue;
    if (truth.probability[i] == 0) safe.push_back(i);
    if (truth.probability[i] == 1) mines.push_back(i);
  }
  if (a.safe != safe) why << "safe cells differ\n";
  if (a.mines != mines) why << "mines differ\n";
  return why.str();
}

}  // namespace solver::testing
