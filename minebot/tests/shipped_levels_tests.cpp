// SPDX-License-Identifier: GPL-3.0-or-later
// Every level the game ships can be won without a guess: from the cells a level opens at
// its start, a player who digs only cells proven free of mines, and never steps where two
// or more mines lie around, reaches the exit, with time to spare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>

#include "common/ini.h"
#include "common/paths.h"
#include "minebot/campaign.h"
#include "minebot/files.h"

namespace minebot {
namespace {

namespace fs = std::filesystem;

// What the player can tell apart: closed ground and closed mines look the same.
bool LooksClosed(const FieldCell& c) {
  return !c.isOpened && (c.cellKind == kGround || c.cellKind == kMine);
}

enum Known : signed char { kUnknown = -1, kSafe = 0, kIsMine = 1 };

// Proves cells safe or mined from the numbers on opened ground: a cell is decided when all
// the ways of placing mines that agree with every number around it agree on that cell.
void Deduce(const TField& f, std::vector<signed char>& known) {
  auto idx = [&](int x, int y) { return static_cast<std::size_t>(x * f.gridHeight + y); };
  struct Rule {
    std::vector<int> vars;
    int need;
  };
  std::vector<Rule> rules;
  std::map<std::size_t, int> varOf;
  std::vector<std::size_t> cells;
  for (int x = 0; x < f.gridWidth; ++x)
    for (int y = 0; y < f.gridHeight; ++y) {
      const FieldCell& c = f.At(x, y);
      if (!c.isOpened || c.cellKind != kGround) continue;
      Rule r{{}, c.nearMines};
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          int nx = x + dx, ny = y + dy;
          if ((!dx && !dy) || !f.Inside(nx, ny)) continue;
          const FieldCell& n = f.At(nx, ny);
          if (n.isOpened && n.cellKind == kMine) --r.need;
          if (!LooksClosed(n)) continue;
          std::size_t i = idx(nx, ny);
          if (known[i] == kIsMine) --r.need;
          if (known[i] != kUnknown) continue;
          auto [it, added] = varOf.try_emplace(i, static_cast<int>(cells.size()));
          if (added) cells.push_back(i);
          r.vars.push_back(it->second);
        }
      if (!r.vars.empty()) rules.push_back(r);
    }
  const int n = static_cast<int>(cells.size());
  std::vector<int> value(n, -1);
  std::vector<bool> canMine(n, false), canSafe(n, false);
  std::vector<std::vector<int>> rulesOf(n);
  for (int r = 0; r < static_cast<int>(rules.size()); ++r)
    for (int v : rules[static_cast<std::size_t>(r)].vars) rulesOf[v].push_back(r);
  auto consistent = [&](int v) {
    for (int r : rulesOf[v]) {
      int mines = 0, open = 0;
      for (int w : rules[static_cast<std::size_t>(r)].vars) {
        if (value[w] == 1) ++mines;
        if (value[w] == -1) ++open;
      }
      int need = rules[static_cast<std::size_t>(r)].need;
      if (mines > need || mines + open < need) return false;
    }
    return true;
  };
  // One component at a time keeps the search small.
  std::vector<bool> done(n, false);
  for (int start = 0; start < n; ++start) {
    if (done[start]) continue;
    std::vector<int> comp{start};
    done[start] = true;
    for (std::size_t k = 0; k < comp.size(); ++k)
      for (int r : rulesOf[comp[k]])
        for (int w : rules[static_cast<std::size_t>(r)].vars)
          if (!done[w]) {
            done[w] = true;
            comp.push_back(w);
          }
    ASSERT_LE(comp.size(), 40u) << "frontier too large to prove";
    std::function<void(std::size_t)> search = [&](std::size_t k) {
      if (k == comp.size()) {
        for (int v : comp) (value[v] ? canMine : canSafe)[v] = true;
        return;
      }
      for (int b = 0; b < 2; ++b) {
        value[comp[k]] = b;
        if (consistent(comp[k])) search(k + 1);
      }
      value[comp[k]] = -1;
    };
    search(0);
  }
  for (int v = 0; v < n; ++v) {
    if (canMine[v] && !canSafe[v]) known[cells[v]] = kIsMine;
    if (canSafe[v] && !canMine[v]) known[cells[v]] = kSafe;
  }
}

struct Solution {
  bool solved = false;
  int digs = 0;
  int steps = 0;
  int ticks = 0;
  std::string stuck;
};

Solution Solve(TField f) {
  Solution s;
  std::vector<signed char> known(f.grid.size(), kUnknown);
  for (;;) {
    // Walking distances over cells the robot may safely enter.
    std::vector<int> dist(f.grid.size(), -1);
    std::deque<CellPos> queue{{f.robotX, f.robotY}};
    dist[static_cast<std::size_t>(f.robotX * f.gridHeight + f.robotY)] = 0;
    while (!queue.empty()) {
      CellPos p = queue.front();
      queue.pop_front();
      int d = dist[static_cast<std::size_t>(p.x * f.gridHeight + p.y)];
      if (f.At(p.x, p.y).cellKind == kExit) {
        s.solved = true;
        s.steps += d;
        s.ticks += d * kStepTicks;
        return s;
      }
      const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& st : step) {
        int nx = p.x + st[0], ny = p.y + st[1];
        if (!f.Inside(nx, ny)) continue;
        const FieldCell& c = f.At(nx, ny);
        std::size_t i = static_cast<std::size_t>(nx * f.gridHeight + ny);
        if (dist[i] >= 0 || !Passable(c) || c.nearMines >= 2) continue;
        dist[i] = d + 1;
        queue.push_back({nx, ny});
      }
    }
    Deduce(f, known);
    // The nearest safe closed cell in reach of a cell the robot can get to.
    int best = -1, bestWalk = 0;
    CellPos bestFrom, bestCell;
    for (int x = 0; x < f.gridWidth; ++x)
      for (int y = 0; y < f.gridHeight; ++y) {
        if (!LooksClosed(f.At(x, y)) ||
            known[static_cast<std::size_t>(x * f.gridHeight + y)] != kSafe)
          continue;
        for (int fx = x - kReach; fx <= x + kReach; ++fx)
          for (int fy = y - kReach; fy <= y + kReach; ++fy) {
            if (!f.Inside(fx, fy)) continue;
            int d = dist[static_cast<std::size_t>(fx * f.gridHeight + fy)];
            if (d >= 0 && (best < 0 || d < bestWalk)) {
              best = 1;
              bestWalk = d;
              bestFrom = {fx, fy};
              bestCell = {x, y};
            }
          }
      }
    if (best < 0) {
      s.stuck = DumpField(f);
      return s;
    }
    f.robotX = bestFrom.x;
    f.robotY = bestFrom.y;
    s.steps += bestWalk;
    s.ticks += bestWalk * kStepTicks + 11;
    ++s.digs;
    FieldCell& c = f.At(bestCell.x, bestCell.y);
    EXPECT_NE(c.cellKind, kMine) << "deduced a mine as safe";
    c.isOpened = 1;
    if (c.cellKind == kGround && c.nearMines == 0) {
      FloodOpen(f, bestCell.x, bestCell.y);
      for (FieldCell& cell : f.grid) cell.isVisited = 0;
    }
  }
}

// The game names its files relative to its runtime folder.
struct InAssets {
  InAssets() : old(fs::current_path()) { fs::current_path(MINEBOT_ASSETS_DIR); }
  ~InAssets() { fs::current_path(old); }
  fs::path old;
};

TEST(ShippedLevels, EveryLevelOfTheCampaignLoadsAndIsWonWithoutAGuess) {
  InAssets here;
  common::IniDocument ini;
  const int count = ReadEventCount(ini);
  EXPECT_GE(count, 8);
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Campaign c;
    StartCampaign(c, static_cast<std::uint8_t>(count));
    c.eventNumber = static_cast<std::uint8_t>(n);
    TField f;
    LoadResult r = StartLevel(c, f, ini);
    ASSERT_TRUE(r.ok) << r.message;
    Solution s = Solve(f);
    EXPECT_TRUE(s.solved) << "stuck at\n" << s.stuck;
    // The budget covers the shortest careful play at least once and a half over: the
    // player also needs time to think.
    int units = (s.ticks + kClockPeriod - 1) / kClockPeriod;
    EXPECT_GE(f.timeTotal * 2, units * 3) << "budget " << f.timeTotal << ", play " << units;
    std::printf("level %d: %dx%d, %d digs, %d steps, %d of %d time units\n", n, f.gridWidth,
                f.gridHeight, s.digs, s.steps, units, f.timeTotal);
  }
}

TEST(ShippedLevels, TileListNamesExistingTextures) {
  InAssets here;
  TileList list;
  LoadResult r = ReadTileList(kTileListPath, list);
  ASSERT_TRUE(r.ok) << r.message;
  for (const std::string& p : list.paths) EXPECT_TRUE(fs::exists(common::ResolveRead(p))) << p;
}

}  // namespace
}  // namespace minebot
