// SPDX-License-Identifier: GPL-3.0-or-later
// Analyse: the numbers become constraints over the closed cells next to them; cheap
// deductions (one constraint, then pairs of overlapping ones) settle what they can, the
// rest of the frontier splits into independent groups that are enumerated in full, and
// the groups are weighed together by the number of ways to put the mines left over among
// the closed cells no number touches.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "analyser.h"

namespace solver {
namespace detail {
namespace {

// Cells start as kOpen and Build changes the closed ones. Only kUnknown cells are still in play;
// kSafe and kMine are conclusions reached here, while kFlagged comes from the board and is taken
// as a mine from the start.
enum : int8_t { kOpen = 0, kUnknown = 1, kSafe = 2, kMine = 3, kFlagged = 4 };

// Divides by the largest entry, so {2, 4, 1} becomes {0.5, 1, 0.25}. Ratios survive and long
// products stay in range. An all-zero vector is left as it is, which avoids dividing by zero.
void ScaleToMax(std::vector<long double>& v) {
  long double top = 0;
  for (long double x : v) top = std::max(top, x);
  if (top > 0)
    for (long double& x : v) x /= top;
}

}  // namespace

// The steps depend on their order: Build fills the tables that Deduce works on, MakeGroups needs
// the deductions finished, and prob_ must point at the output before Combine or Fallback write
// through it. Until the last loop, proofs live only in state_.
void Analyser::Run(const Board& board, const Options& options, Analysis& out) {
  out.safe.clear();
  out.mines.clear();
  out.exact = true;
  out.consistent = true;
  if (!Build(board) || !Deduce()) return Inconsistent(board, out);
  out.probability.assign(n_, 0.0);
  prob_ = &out.probability;
  MakeGroups();

  // Small groups first: past the bound, as many as possible are still known in full.
  std::vector<int> order(groups_.size());
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps groups of equal size in board order, so the same board spends the budget
  // in the same way each time.
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return groups_[a].cells.size() < groups_[b].cells.size();
  });
  // One budget is passed by reference through each enumeration and then to Combine, so max_nodes
  // bounds the whole analysis and not each group.
  long budget = options.max_nodes;
  bool all = true;
  for (int g : order) {
    if (!Enumerate(groups_[g], budget)) {
      all = false;
      break;
    }
    const auto& count = groups_[g].count;
    // A finished search without a single placement means the group's numbers contradict each
    // other.
    if (std::all_of(count.begin(), count.end(), [](double c) { return c == 0; }))
      return Inconsistent(board, out);
  }
  if (all) {
    switch (Combine(budget)) {
      case Combined::kOk:
        break;
      case Combined::kInconsistent:
        return Inconsistent(board, out);
      // Combine gives up before it writes any state or probability, so Fallback still starts from
      // what Deduce left.
      case Combined::kOverBudget:
        all = false;
        break;
    }
  }
  if (!all) {
    out.exact = false;
    Fallback();
    if (left_ < 0) return Inconsistent(board, out);
  }
  // Flagged cells get probability 1 but are not listed in out.mines, which holds only newly proved
  // mines. The default case is the cells still unknown, where the clamp trims rounding.
  for (int i = 0; i < n_; ++i) {
    switch (state_[i]) {
      case kSafe:
        out.safe.push_back(i);
        out.probability[i] = 0;
        break;
      case kMine:
        out.mines.push_back(i);
        out.probability[i] = 1;
        break;
      case kFlagged:
        out.probability[i] = 1;
        break;
      case kOpen:
        out.probability[i] = 0;
        break;
      default:
        out.probability[i] = std::clamp(out.probability[i], 0.0, 1.0);
        break;
    }
  }
}

bool Analyser::Build(const Board& board) {
  if (board.width < 0 || board.height < 0) return false;
  // The product is widened before multiplying, so large dimensions cannot overflow int ahead of
  // the comparison with the real cell count.
  const long long cells = static_cast<long long>(board.width) * board.height;
  if (cells != static_cast<long long>(board.cells.size())) return false;
  width_ = board.width;
  height_ = board.height;
  n_ = static_cast<int>(cells);
  state_.assign(n_, kOpen);
  int flags = 0;
  for (int i = 0; i < n_; ++i) {
    const int v = board.cells[i];
    if (v == kFlag) {
      state_[i] = kFlagged;
      ++flags;
    } else if (v == kClosed) {
      state_[i] = kUnknown;
    } else if (v < 0 || v > 8) {
      return false;
    }
  }
  // Flags count as mines already placed, so more flags than mines makes the board contradictory.
  left_ = board.mines - flags;
  if (left_ < 0) return false;

  constraints_.clear();
  for (int i = 0; i < n_; ++i) {
    if (state_[i] != kOpen) continue;
    Constraint c;
    int flagged = 0;
    ForEachNeighbour(width_, height_, i, [&](int j) {
      if (state_[j] == kUnknown) c.cells[c.size++] = j;
      if (state_[j] == kFlagged) ++flagged;
    });
    // A 3 with one flag and four closed cells around it becomes "2 mines among 4 cells". A
    // remainder below zero or above the number of closed cells cannot be met. A number without
    // closed neighbours is still checked here, then dropped.
    c.rem = board.cells[i] - flagged;
    if (c.rem < 0 || c.rem > c.size) return false;
    if (c.size > 0) constraints_.push_back(c);
  }

  // Counts are stored one slot to the right, so the running sum turns them into row starts: cells
  // with 2, 0 and 1 constraints give 0, 2, 2, 3. Row i is then the range from start i up to start
  // i + 1. The rows are not shrunk later; Reduce shortens only the constraints.
  cellConsStart_.assign(n_ + 1, 0);
  for (const Constraint& c : constraints_)
    for (int k = 0; k < c.size; ++k) ++cellConsStart_[c.cells[k] + 1];
  for (int i = 0; i < n_; ++i) cellConsStart_[i + 1] += cellConsStart_[i];
  cellCons_.resize(cellConsStart_[n_]);
  // The filling advances a copy of the starts, because the originals must stay intact for lookups.
  std::vector<int> fill(cellConsStart_.begin(), cellConsStart_.end() - 1);
  for (int c = 0; c < static_cast<int>(constraints_.size()); ++c)
    for (int k = 0; k < constraints_[c].size; ++k) cellCons_[fill[constraints_[c].cells[k]]++] = c;
  return true;
}

// The queued_ flag keeps a constraint from being in the queue twice; Deduce clears it on removal,
// so later news can put it back.
void Analyser::Enqueue(int c) {
  if (queued_[c]) return;
  queued_[c] = 1;
  queue_.push_back(c);
}

// Only an unknown cell can be settled, so a mine is taken off left_ once, however many constraints
// prove it. Each constraint listed for the cell is queued again, as it now has fewer open cells.
void Analyser::Mark(int cell, int8_t state) {
  if (state_[cell] != kUnknown) return;
  state_[cell] = state;
  if (state == kMine) --left_;
  for (int k = cellConsStart_[cell]; k < cellConsStart_[cell + 1]; ++k) Enqueue(cellCons_[k]);
}

// Compacts in place: kept never passes k, so no unread cell is overwritten. A proved mine leaves
// together with one unit of rem, a safe cell just leaves. Since settled cells are removed, calling
// this again does not subtract them twice.
void Analyser::Reduce(int c) {
  Constraint& con = constraints_[c];
  int kept = 0;
  for (int k = 0; k < con.size; ++k) {
    const int cell = con.cells[k];
    if (state_[cell] == kUnknown)
      con.cells[kept++] = cell;
    else if (state_[cell] == kMine)
      --con.rem;
  }
  con.size = kept;
}

bool Analyser::Deduce() {
  const int m = static_cast<int>(constraints_.size());
  queued_.assign(m, 0);
  stamp_.assign(m, 0);
  stampNow_ = 0;
  queue_.clear();
  // The queue is taken from its back, so pushing in reverse makes constraint 0 the first one
  // processed. The loop ends because constraints come back only after a cell was settled, and a
  // cell is settled once.
  for (int c = m - 1; c >= 0; --c) Enqueue(c);
  while (!queue_.empty()) {
    const int c = queue_.back();
    queue_.pop_back();
    queued_[c] = 0;
    if (!Process(c)) return false;
  }
  return true;
}

bool Analyser::Process(int c) {
  Reduce(c);
  const Constraint con = constraints_[c];
  if (con.rem < 0 || con.rem > con.size) return false;
  if (con.size == 0) return true;
  // With no mines left in it the constraint's cells are all safe; with as many mines as cells they
  // are all mines.
  if (con.rem == 0 || con.rem == con.size) {
    for (int k = 0; k < con.size; ++k) Mark(con.cells[k], con.rem == 0 ? kSafe : kMine);
    return true;
  }
  ++stampNow_;
  // Stamping c itself keeps it from being paired with itself, and stamping each partner keeps a
  // pair sharing several cells from being compared more than once. A new stamp number spares
  // clearing the array.
  stamp_[c] = stampNow_;
  for (int k = 0; k < con.size; ++k) {
    const int cell = con.cells[k];
    for (int e = cellConsStart_[cell]; e < cellConsStart_[cell + 1]; ++e) {
      const int d = cellCons_[e];
      if (stamp_[d] == stampNow_) continue;
      stamp_[d] = stampNow_;
      Reduce(d);
      if (constraints_[d].size == 0) continue;
      bool changed = false;
      if (!PairRule(c, d, changed)) return false;
      // The local copy of c may now hold settled cells, so the walk stops and c is queued to start
      // again from a reduced state.
      if (changed) {
        Enqueue(c);
        return true;
      }
    }
  }
  return true;
}

// Two overlapping constraints: the mines in their common cells lie in one range, which
// bounds the mines in each one's own cells.
bool Analyser::PairRule(int a, int b, bool& changed) {
  const Constraint& A = constraints_[a];
  const Constraint& B = constraints_[b];
  int onlyA[8], onlyB[8], common[8];
  int na = 0, nb = 0, nc = 0;
  for (int i = 0; i < A.size; ++i) {
    const bool shared = std::find(B.cells, B.cells + B.size, A.cells[i]) != B.cells + B.size;
    (shared ? common[nc++] : onlyA[na++]) = A.cells[i];
  }
  for (int i = 0; i < B.size; ++i)
    if (std::find(A.cells, A.cells + A.size, B.cells[i]) == A.cells + A.size)
      onlyB[nb++] = B.cells[i];
  // Take A as 1 mine in {x, y} and B as 2 mines in {x, y, z}: na is 0, nb is 1 and nc is 2, so lo
  // and hi are both 1. B's own cell then needs 2 - 1 = 1 mine, which proves z a mine, while x and
  // y stay open.
  const int lo = std::max({0, A.rem - na, B.rem - nb});
  const int hi = std::min({nc, A.rem, B.rem});
  if (lo > hi) return false;
  const int remA = A.rem, remB = B.rem;
  // A set of cells is settled only at the ends of its range: at most 0 mines makes it safe, at
  // least as many mines as cells makes it all mines.
  auto settle = [&](const int* cells, int size, int least, int most) {
    if (size == 0 || (most != 0 && least != size)) return;
    for (int i = 0; i < size; ++i) Mark(cells[i], most == 0 ? kSafe : kMine);
    changed = true;
  };
  // The more mines the common cells hold, the fewer are left for a constraint's own, so hi gives
  // the lower bound and lo the upper one.
  settle(onlyA, na, remA - hi, remA - lo);
  settle(onlyB, nb, remB - hi, remB - lo);
  settle(common, nc, lo, hi);
  return true;
}

void Analyser::MakeGroups() {
  groups_.clear();
  group_.assign(n_, -1);
  local_.assign(n_, -1);
  outside_.clear();
  const int m = static_cast<int>(constraints_.size());
  // Union-find over the cells of each constraint still open.
  std::vector<int> parent(n_);
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&parent](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::vector<uint8_t> constrained(n_, 0);
  for (int c = 0; c < m; ++c) {
    // Reducing first leaves only unknown cells, so settled cells cannot tie two groups together.
    // An emptied constraint skips the inner loop, and its stale cells[0] is not read.
    Reduce(c);
    const Constraint& con = constraints_[c];
    for (int k = 0; k < con.size; ++k) {
      constrained[con.cells[k]] = 1;
      parent[find(con.cells[k])] = find(con.cells[0]);
    }
  }
  std::vector<int> rootGroup(n_, -1);
  for (int i = 0; i < n_; ++i) {
    if (state_[i] != kUnknown) continue;
    if (!constrained[i]) {
      outside_.push_back(i);
      continue;
    }
    const int r = find(i);
    if (rootGroup[r] < 0) {
      rootGroup[r] = static_cast<int>(groups_.size());
      groups_.emplace_back();
      groups_.back().cells.push_back(i);  // the search starts from the group's first cell
    }
    group_[i] = rootGroup[r];
  }
  for (int c = 0; c < m; ++c)
    if (constraints_[c].size > 0)
      groups_[group_[constraints_[c].cells[0]]].constraints.push_back(c);
  // Cells in breadth-first order over shared constraints, so that the enumeration closes
  // constraints early and prunes near the root.
  std::vector<uint8_t> seen(n_, 0);
  for (Group& g : groups_) {
    seen[g.cells[0]] = 1;
    // g.cells is both the queue and the result. It grows while it is walked, hence the index and
    // the size read afresh on each pass.
    for (size_t head = 0; head < g.cells.size(); ++head) {
      const int cell = g.cells[head];
      for (int e = cellConsStart_[cell]; e < cellConsStart_[cell + 1]; ++e) {
        const Constraint& con = constraints_[cellCons_[e]];
        for (int k = 0; k < con.size; ++k)
          if (!seen[con.cells[k]]) {
            seen[con.cells[k]] = 1;
            g.cells.push_back(con.cells[k]);
          }
      }
    }
    for (size_t p = 0; p < g.cells.size(); ++p) local_[g.cells[p]] = static_cast<int>(p);
  }
}

// A backtracking search without recursion: value[p] is -1 for untried, then 0 for safe, then 1 for
// mine. Returning false means the budget ran out; done then stays false and the partial counts
// must not be used.
bool Analyser::Enumerate(Group& g, long& budget) {
  const int s = static_cast<int>(g.cells.size());
  const int nc = static_cast<int>(g.constraints.size());
  // The counts per cell and total take room quadratic in the group: that too is paid for
  // from the bound, so a huge frontier neither fills the memory nor takes long to refuse.
  const long room = static_cast<long>(s) * (s + 1);
  if (room > budget) return false;
  budget -= room;
  // Per constraint: mines it needs, mines assigned, cells not yet assigned.
  std::vector<int> need(nc), have(nc, 0), open(nc);
  std::vector<int> posStart(s + 1, 0), posCons;
  for (int c = 0; c < nc; ++c) {
    const Constraint& con = constraints_[g.constraints[c]];
    need[c] = con.rem;
    open[c] = con.size;
    for (int k = 0; k < con.size; ++k) ++posStart[local_[con.cells[k]] + 1];
  }
  for (int p = 0; p < s; ++p) posStart[p + 1] += posStart[p];
  posCons.resize(posStart[s]);
  std::vector<int> fill(posStart.begin(), posStart.end() - 1);
  for (int c = 0; c < nc; ++c) {
    const Constraint& con = constraints_[g.constraints[c]];
    for (int k = 0; k < con.size; ++k) posCons[fill[local_[con.cells[k]]]++] = c;
  }

  g.count.assign(s + 1, 0.0);
  g.cellCount.assign(static_cast<size_t>(s) * (s + 1), 0.0);
  std::vector<int8_t> value(s, -1);
  std::vector<int> minePos;
  minePos.reserve(s);
  // Every constraint of the cell is updated even after one has failed, because unassign reverses
  // all of them. A constraint fails when it has too many mines, or too few cells left to reach its
  // need: needing 2 with 0 placed and 1 cell open is already lost.
  auto assign = [&](int p, int v) {
    bool ok = true;
    for (int e = posStart[p]; e < posStart[p + 1]; ++e) {
      const int c = posCons[e];
      --open[c];
      have[c] += v;
      if (have[c] > need[c] || have[c] + open[c] < need[c]) ok = false;
    }
    return ok;
  };
  auto unassign = [&](int p, int v) {
    for (int e = posStart[p]; e < posStart[p + 1]; ++e) {
      ++open[posCons[e]];
      have[posCons[e]] -= v;
    }
  };
  int p = 0;
  while (true) {
    // Here every constraint has no cell open, and the checks in assign then leave have equal to
    // need, so this is a valid placement. Stepping back to the last cell makes the search go on to
    // the next one.
    if (p == s) {
      const int k = static_cast<int>(minePos.size());
      g.count[k] += 1;
      for (int q : minePos) g.cellCount[static_cast<size_t>(q) * (s + 1) + k] += 1;
      --p;
    }
    // Stepping back past the first cell means both of its values have been exhausted.
    if (p < 0) break;
    const int v = value[p];
    if (v >= 0) {
      unassign(p, v);
      if (v == 1) minePos.pop_back();
    }
    if (v == 1) {
      // Both values are used up; the reset lets the cell start afresh under the next choice of the
      // cells before it.
      value[p] = -1;
      --p;
      continue;
    }
    if (--budget < 0) return false;
    value[p] = static_cast<int8_t>(v + 1);
    const bool ok = assign(p, v + 1);
    // The mine is recorded even when the assignment failed, since the next pass at this position
    // undoes it and pops the same entry. On failure p stays put, so that pass happens at once.
    if (v + 1 == 1) minePos.push_back(p);
    if (ok) ++p;
  }
  g.done = true;
  return true;
}

Analyser::Combined Analyser::Combine(long& budget) {
  const int c = static_cast<int>(groups_.size());
  const int R = left_;
  const int O = static_cast<int>(outside_.size());
  if (R < 0) return Combined::kInconsistent;  // the deductions proved more mines than left
  // len[i]: how many totals (0..) the groups before i can reach, capped by the mines left.
  std::vector<int> len(c + 1);
  long work = 0;
  int reach = 0;
  // With 10 mines left and groups of 3 and 9 cells, len becomes 1, 4, 11. The work is estimated
  // from these sizes and checked before the large tables are allocated.
  for (int i = 0; i <= c; ++i) {
    len[i] = std::min(R, reach) + 1;
    if (i == c) break;
    const int s = static_cast<int>(groups_[i].cells.size());
    reach += s;
    work += 4L * (len[i] + s + 1) * (s + 1);
    if (work > budget) return Combined::kOverBudget;
  }
  budget -= work;

  // Each group's counts scaled to their maximum, which cancels in every ratio below.
  std::vector<std::vector<long double>> dist(c);
  for (int i = 0; i < c; ++i) {
    dist[i].assign(groups_[i].count.begin(), groups_[i].count.end());
    ScaleToMax(dist[i]);
  }
  // prefix[i][a]: weight of the groups before i holding a mines; after[i][x]: weight of the
  // groups from i on together with the outside, when x mines lie in the groups before i.
  std::vector<std::vector<long double>> prefix(c + 1), after(c + 1);
  // Whether a total is possible is kept apart from its weight. A tiny weight may round to zero,
  // and a proof of safe or mine must not rest on rounding.
  std::vector<std::vector<uint8_t>> prefixCan(c + 1), afterCan(c + 1);
  prefix[0] = {1.0L};
  prefixCan[0] = {1};
  for (int i = 0; i < c; ++i) {
    prefix[i + 1].assign(len[i + 1], 0.0L);
    prefixCan[i + 1].assign(len[i + 1], 0);
    const auto& count = groups_[i].count;
    for (int a = 0; a < len[i]; ++a) {
      if (!prefixCan[i][a]) continue;
      // Totals above the mines left are cut off by the length of the next row.
      for (int k = 0; k < static_cast<int>(count.size()) && a + k < len[i + 1]; ++k) {
        if (count[k] == 0) continue;
        prefix[i + 1][a + k] += prefix[i][a] * dist[i][k];
        prefixCan[i + 1][a + k] = 1;
      }
    }
    ScaleToMax(prefix[i + 1]);
  }
  // The outside: C(O, m) ways for m = R - x mines. Only their ratios matter: from the most
  // mines down, C(O, m - 1) = C(O, m) * m / (O - m + 1), scaled down long before a long
  // double overflows (what then falls below its range is nothing next to the largest).
  after[c].assign(len[c], 0.0L);
  afterCan[c].assign(len[c], 0);
  // The outside holds at most O mines, so with 10 left and 6 outside cells the groups must hold at
  // least 4. If they cannot reach that, no entry is marked possible and the check on
  // afterCan[0][0] reports it.
  const int x0 = std::max(0, R - O);
  long double ways = 1;
  for (int x = x0; x < len[c]; ++x) {
    if (x > x0) {
      // m is the outside's mine count at the previous x. For O = 5 and R = 3 the weights run 1, 1,
      // 0.5, in the proportion of C(5,3) = 10, C(5,2) = 10 and C(5,1) = 5. The divisor stays
      // positive because m never exceeds O here.
      const int m = R - x + 1;
      ways *= static_cast<long double>(m) / (O - m + 1);
    }
    if (ways > 1e1000L) {
      // Earlier entries shrink by the same factor, so their ratios to the later ones hold.
      for (int y = x0; y < x; ++y) after[c][y] *= 1e-1000L;
      ways *= 1e-1000L;
    }
    after[c][x] = ways;
    afterCan[c][x] = 1;
  }
  ScaleToMax(after[c]);
  for (int i = c - 1; i >= 0; --i) {
    after[i].assign(len[i], 0.0L);
    afterCan[i].assign(len[i], 0);
    const auto& count = groups_[i].count;
    for (int x = 0; x < len[i]; ++x)
      for (int k = 0; k < static_cast<int>(count.size()) && x + k < len[i + 1]; ++k) {
        if (count[k] == 0 || !afterCan[i + 1][x + k]) continue;
        after[i][x] += dist[i][k] * after[i + 1][x + k];
        afterCan[i][x] = 1;
      }
    ScaleToMax(after[i]);
  }
  // No split of the remaining mines between the groups and the outside fits.
  if (!afterCan[0][0]) return Combined::kInconsistent;

  std::vector<double>& prob = *prob_;
  // Only where the weights underflow, which the scaling above should rule out.
  const double density = static_cast<double>(R) / std::max(1, O + reach);
  for (int i = 0; i < c; ++i) {
    Group& g = groups_[i];
    const int s = static_cast<int>(g.cells.size());
    std::vector<long double> weight(s + 1, 0.0L);
    std::vector<uint8_t> can(s + 1, 0);
    for (int k = 0; k <= s; ++k) {
      if (g.count[k] == 0) continue;
      // For k mines in this group, sums over a mines in the groups before it; after[i + 1] covers
      // the later groups and the outside. The product is the weight of everything except this
      // group, whose own counts Settle multiplies in.
      for (int a = 0; a < len[i] && a + k < len[i + 1]; ++a) {
        if (!prefixCan[i][a] || !afterCan[i + 1][a + k]) continue;
        weight[k] += prefix[i][a] * after[i + 1][a + k];
        can[k] = 1;
      }
    }
    Settle(g, can, &weight, density);
  }
  // The outside cells are interchangeable, so they share one probability: the expected number of
  // mines among them divided by O. Outside totals of 2 and 3 with weights 1 and 3 over 10 cells
  // give 11 / 4 / 10 = 0.275.
  if (O > 0) {
    long double total = 0, mines = 0;
    bool never = true, always = true;
    for (int x = 0; x < len[c]; ++x) {
      if (!prefixCan[c][x] || !afterCan[c][x]) continue;
      const long double w = prefix[c][x] * after[c][x];
      total += w;
      mines += w * (R - x);
      never = never && R - x == 0;
      always = always && R - x == O;
    }
    for (int cell : outside_) {
      if (never)
        state_[cell] = kSafe;
      else if (always)
        state_[cell] = kMine;
      else
        prob[cell] = total > 0 ? static_cast<double>(mines / total / O) : density;
    }
  }
  return Combined::kOk;
}

// At least one can[k] must be set. With none, never stays true for each cell and the whole group
// would come out safe. Run rejects groups without placements, and Combine stops earlier when no
// total fits.
int Analyser::Settle(Group& g, const std::vector<uint8_t>& can,
                     const std::vector<long double>* weight, double density) {
  const int s = static_cast<int>(g.cells.size());
  long double total = 0;
  if (weight)
    for (int k = 0; k <= s; ++k)
      if (can[k]) total += g.count[k] * (*weight)[k];
  int proved = 0;
  for (int p = 0; p < s; ++p) {
    // The row of s + 1 tallies for this cell, one for each mine total of the group.
    const double* cc = &g.cellCount[static_cast<size_t>(p) * (s + 1)];
    long double mine = 0;
    bool never = true, always = true;
    for (int k = 0; k <= s; ++k) {
      if (!can[k]) continue;
      if (weight) mine += cc[k] * (*weight)[k];
      never = never && cc[k] == 0;
      // Both tallies are whole numbers raised in the same step of the search, so comparing them
      // for equality is meaningful.
      always = always && cc[k] == g.count[k];
    }
    const int cell = g.cells[p];
    if (never) {
      state_[cell] = kSafe;
    } else if (always) {
      state_[cell] = kMine;
      ++proved;
    } else if (weight) {
      (*prob_)[cell] = total > 0 ? static_cast<double>(mine / total) : density;
    }
  }
  return proved;
}

// Finished groups still yield proofs, but every total that has a placement is allowed, without
// weighing it against the other groups. The cells left undecided then share one density.
void Analyser::Fallback() {
  for (Group& g : groups_) {
    if (!g.done) continue;
    std::vector<uint8_t> can(g.count.size());
    for (size_t k = 0; k < can.size(); ++k) can[k] = g.count[k] > 0;
    left_ -= Settle(g, can, nullptr, 0);
  }
  int undecided = 0;
  for (int i = 0; i < n_; ++i) undecided += state_[i] == kUnknown;
  // This also catches mines left over when no cell is undecided.
  if (left_ > undecided) left_ = -1;  // more mines left than cells to hold them
  if (left_ < 0 || undecided == 0) return;
  const double density = static_cast<double>(left_) / undecided;
  for (int i = 0; i < n_; ++i) {
    if (state_[i] != kUnknown) continue;
    // With no mines left the undecided cells are all safe, and with as many mines as cells they
    // are all mines; otherwise 6 mines in 40 cells give each 0.15.
    if (left_ == 0)
      state_[i] = kSafe;
    else if (left_ == undecided)
      state_[i] = kMine;
    else
      (*prob_)[i] = density;
  }
}

// Works from the board alone, because Build may have failed before n_ or state_ matched it. Lists
// filled earlier are dropped, and closed cells get a plain density, clamped because flags may
// outnumber mines or mines the closed cells.
void Analyser::Inconsistent(const Board& board, Analysis& out) {
  out.safe.clear();
  out.mines.clear();
  out.consistent = false;
  out.probability.assign(board.cells.size(), 0.0);
  int closed = 0, flags = 0;
  for (int8_t v : board.cells) {
    closed += v == kClosed;
    flags += v == kFlag;
  }
  const double density =
      closed > 0 ? std::clamp(static_cast<double>(board.mines - flags) / closed, 0.0, 1.0) : 0.0;
  for (size_t i = 0; i < board.cells.size(); ++i)
    out.probability[i] = board.cells[i] == kFlag ? 1.0 : board.cells[i] == kClosed ? density : 0.0;
}

}  // namespace detail

Analysis Analyse(const Board& board, const Options& options) {
  Analysis out;
  detail::Analyser().Run(board, options, out);
  return out;
}

// Reads rows separated by a slash or a newline, so "1./.." is a 2 by 2 board. An unknown character
// or a row of another length gives an empty Board, without even the mine count.
Board BoardFromText(std::string_view text, int mines) {
  Board board;
  board.mines = mines;
  int row = 0;
  auto endRow = [&]() {
    // An empty row is skipped, which allows blank lines and a trailing separator. The first row
    // with cells fixes the width for the rest.
    if (row == 0) return true;
    if (board.height > 0 && row != board.width) return false;
    board.width = row;
    ++board.height;
    row = 0;
    return true;
  };
  for (char ch : text) {
    int8_t v;
    if (ch == ' ' || ch == '\t' || ch == '\r') continue;
    if (ch == '/' || ch == '\n') {
      if (!endRow()) return Board{};
      continue;
    }
    if (ch == '.')
      v = kClosed;
    else if (ch == 'F' || ch == '*')
      v = kFlag;
    else if (ch >= '0' && ch <= '8')
      v = static_cast<int8_t>(ch - '0');
    else
      return Board{};
    board.cells.push_back(v);
    ++row;
  }
  // The last row may end without a separator, so it is closed here and its length checked as well.
  if (!endRow()) return Board{};
  return board;
}

}  // namespace solver
