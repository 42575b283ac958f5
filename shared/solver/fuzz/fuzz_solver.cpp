// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes make a small board: width, height, mine count, a node bound, then one byte per
// cell. Analyse must answer within its invariants; on boards small enough, exactly as a
// count of every placement does, and within the node bound never with a wrong proof. The
// same bytes read as a mine layout go through the no-guess player and 3BV.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "brute_force.h"
#include "solver/solver.h"

using namespace solver;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckInvariants(const Board& b, const Analysis& a) {
  Check(a.probability.size() == b.cells.size());
  for (size_t i = 0; i < b.cells.size(); ++i) {
    Check(a.probability[i] >= 0 && a.probability[i] <= 1);
    if (b.cells[i] == kFlag) Check(a.probability[i] == 1);
    if (b.cells[i] >= 0) Check(a.probability[i] == 0);
  }
  Check(std::is_sorted(a.safe.begin(), a.safe.end()));
  Check(std::is_sorted(a.mines.begin(), a.mines.end()));
  for (int i : a.safe) Check(b.cells[i] == kClosed && a.probability[i] == 0);
  for (int i : a.mines) Check(b.cells[i] == kClosed && a.probability[i] == 1);
  if (!a.consistent) Check(a.safe.empty() && a.mines.empty());
}

bool Contains(const std::vector<int>& v, int x) {
  return std::binary_search(v.begin(), v.end(), x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  Board b;
  b.width = 1 + data[0] % 8;
  b.height = 1 + data[1] % 6;
  const int n = b.width * b.height;
  b.mines = data[2] % (n + 3);
  const long bound = 1 + data[3] * 4;
  b.cells.assign(n, kClosed);
  for (int i = 0; i < n && 4 + static_cast<size_t>(i) < size; ++i) {
    const int v = data[4 + i] % 12;
    b.cells[i] = v <= 8 ? static_cast<int8_t>(v) : v == 9 ? kFlag : kClosed;
  }

  const Analysis a = Analyse(b);
  CheckInvariants(b, a);
  const Analysis bounded = Analyse(b, Options{bound});
  CheckInvariants(b, bounded);

  if (std::count(b.cells.begin(), b.cells.end(), kClosed) <= 16) {
    const auto truth = solver::testing::Enumerate(b);
    Check(a.exact);
    Check(solver::testing::Disagreement(b, a, truth).empty());
    // Past the bound, what is proved is still true, and a contradiction is a real one.
    if (!bounded.consistent) Check(!truth.consistent);
    if (truth.consistent && bounded.consistent) {
      for (int i : bounded.safe) Check(Contains(a.safe, i));
      for (int i : bounded.mines) Check(Contains(a.mines, i));
    }
  }

  std::vector<uint8_t> mines(n);
  for (int i = 0; i < n; ++i) mines[i] = b.cells[i] == kFlag;
  const int first = data[3] % n;
  const bool clears = ClearsWithoutGuess(b.width, b.height, mines, first);
  const int clicks = ThreeBV(b.width, b.height, mines);
  Check(clicks >= 0 && clicks <= n);
  if (clears) Check(!mines[first]);
  if (std::count(mines.begin(), mines.end(), 0) > 0) Check(clicks >= 1);
  return 0;
}
