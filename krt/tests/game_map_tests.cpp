// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "item_layout.h"
#include "krt/game_map.h"

namespace {

using krt::testing::ItemLayout;
using map::TMapFile;

// A map file from rows of text: '#' is a hole, anything else a playable cell.
TMapFile FileFromRows(const std::vector<std::string>& rows, std::array<int, 8> counts = {}) {
  TMapFile f;
  f.MaxX = static_cast<std::uint16_t>(rows[0].size() - 1);
  f.MaxY = static_cast<std::uint16_t>(rows.size() - 1);
  f.Holes.clear();
  for (int x = 0; x < f.Width(); ++x)
    for (int y = 0; y < f.Height(); ++y) f.Holes.push_back(rows[y][x] == '#' ? 1 : 0);
  for (int k = 1; k <= 7; ++k) {
    f.Options.Items[k].Count = static_cast<std::uint8_t>(counts[k]);
    f.Options.Items[k].Found = 9;  // stale counters in a file must not survive loading
  }
  return f;
}

// A level with items where the rows say: 'B' bomb, 'T' treasure, 'r' 'b' flasks,
// 'R' 'G' 'U' pluses, '#' hole, '.' nothing.
krt::TMap FieldFromRows(const std::vector<std::string>& rows) {
  krt::TMap map;
  krt::TMapOptions options;
  common::Rng rng(1);
  krt::SetUpLevel(map, FileFromRows(rows), options, rng);
  const std::string kinds = "?BTrbRGU";
  for (int y = 0; y <= map.MaxY; ++y) {
    for (int x = 0; x <= map.MaxX; ++x) {
      const auto k = kinds.find(rows[y][x]);
      if (k == std::string::npos) continue;
      map.Cells[x][y].Empty = false;
      map.Cells[x][y].Item = static_cast<std::uint8_t>(k);
    }
  }
  krt::CountNeighbours(map);
  return map;
}

std::map<int, int> ItemsByKind(const krt::TMap& map) {
  std::map<int, int> n;
  for (int x = 0; x <= map.MaxX; ++x)
    for (int y = 0; y <= map.MaxY; ++y) {
      const auto& c = map.Cells[x][y];
      if (!c.Empty) {
        EXPECT_EQ(c.Hole, 0) << "item on a hole at " << x << "," << y;
        ++n[c.Item];
      }
    }
  return n;
}

TEST(LevelSetUp, PlacesEachKindOnFreeCellsAndClearsFound) {
  const std::vector<std::string> rows = {"##........", "#.........", "..........", "....##....",
                                         "....##....", "..........", ".........#", "........##"};
  const std::array<int, 8> counts = {0, 10, 4, 3, 3, 2, 1, 2};
  krt::TMap map;
  krt::TMapOptions options;
  common::Rng rng(2024);
  krt::SetUpLevel(map, FileFromRows(rows, counts), options, rng);
  std::map<int, int> placed = ItemsByKind(map);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(placed[k], counts[k]) << "kind " << k;
    EXPECT_EQ(options.Items[k].Count, counts[k]);
    EXPECT_EQ(options.Items[k].Found, 0);
  }
  EXPECT_FLOAT_EQ(map.HalfW, 4.5f);
  EXPECT_FLOAT_EQ(map.HalfH, 3.5f);

  // The same seed gives the same field; a reload draws new positions.
  krt::TMap again;
  common::Rng same(2024);
  krt::SetUpLevel(again, FileFromRows(rows, counts), options, same);
  EXPECT_EQ(ItemLayout(again), ItemLayout(map));
  krt::SetUpLevel(again, FileFromRows(rows, counts), options, same);
  EXPECT_NE(ItemLayout(again), ItemLayout(map));
}

TEST(LevelSetUp, CountsBeyondTheFreeCellsAreCappedInKindOrder) {
  // Five playable cells asked to hold 3 bombs, 4 treasures and 2 red flasks: an endless
  // search for free cells unless each kind takes only what is left.
  const std::vector<std::string> rows = {"#.#", "...", "#.#"};
  krt::TMap map;
  krt::TMapOptions options;
  common::Rng rng(7);
  krt::SetUpLevel(map, FileFromRows(rows, {0, 3, 4, 2, 0, 0, 0, 0}), options, rng);
  std::map<int, int> placed = ItemsByKind(map);
  EXPECT_EQ(placed[1], 3);
  EXPECT_EQ(placed[2], 2);
  EXPECT_EQ(placed[3], 0);
  // The counters and the goal follow what is on the field: the level stays winnable.
  EXPECT_EQ(options.Items[1].Count, 3);
  EXPECT_EQ(options.Items[2].Count, 2);
  EXPECT_EQ(options.Items[3].Count, 0);

  // A map of holes only places nothing.
  krt::SetUpLevel(map, FileFromRows({"##", "##"}, {0, 1, 1, 1, 1, 1, 1, 1}), options, rng);
  EXPECT_TRUE(ItemsByKind(map).empty());
  EXPECT_EQ(map::TotalCount(options), 0);
}

TEST(LevelSetUp, NeighbourCountsAndDigitLayout) {
  krt::TMap map = FieldFromRows({"B..T.", "..#..", "T...."});
  struct Expect {
    int x, y, bombs, treasures;
    float bombShift, bombScale, treasureShift, treasureScale;
  };
  // Two kinds around: half-size digits, treasures left, bombs right. One kind: centred at
  // 0.8. Holes are counted like any cell; the grid's edge clips the block.
  const std::vector<Expect> cases = {
      {1, 1, 1, 1, 2, 0.5f, -2, 0.5f},  // bomb above-left, treasure below-left
      {1, 0, 1, 0, 0, 0.8f, 0, 0.8f},   // only a bomb: the treasure digit keeps its layout
      {2, 0, 0, 1, 0, 0, 0, 0.8f},      // only the treasure to the right
      {2, 1, 0, 1, 0, 0, 0, 0.8f},      // the hole itself counts its neighbours
      {0, 1, 1, 1, 2, 0.5f, -2, 0.5f},  // left edge
      {4, 2, 0, 0, 0, 0, 0, 0.8f},      // nothing around: nothing to draw
  };
  for (const auto& e : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << e.x << "," << e.y);
    const auto& c = map.Cells[e.x][e.y];
    EXPECT_EQ(c.BombDigit.Count, e.bombs);
    EXPECT_EQ(c.TreasureDigit.Count, e.treasures);
    EXPECT_FLOAT_EQ(c.BombDigit.Shift, e.bombShift);
    EXPECT_FLOAT_EQ(c.BombDigit.Scale, e.bombScale);
    EXPECT_FLOAT_EQ(c.TreasureDigit.Shift, e.treasureShift);
    EXPECT_FLOAT_EQ(c.TreasureDigit.Scale, e.treasureScale);
  }
  // All eight neighbours.
  krt::TMap full = FieldFromRows({"BBB", "B.B", "BBB"});
  EXPECT_EQ(full.Cells[1][1].BombDigit.Count, 8);
}

struct Recorder {
  std::vector<int> sounds;
  std::vector<std::array<float, 3>> bursts;
  std::vector<int> finished;
  krt::TMapHooks Hooks() {
    return {[this](int n) { sounds.push_back(n); },
            [this](float x, float y, float s) {
              bursts.push_back({x, y, s});
            },
            [this](int k) { finished.push_back(k); }};
  }
};

TEST(OpeningWave, SpreadsRingByRingAndStopsAtBombsAndItems) {
  krt::TMap map = FieldFromRows({".........", ".........", ".........", ".........", "T........",
                                 ".........", ".........", ".........", "........B"});
  krt::TZoom zoom;
  krt::ResetCellSize(map, zoom, 800, 600);
  common::Rng rng(3);
  Recorder rec;
  const krt::TMapHooks hooks = rec.Hooks();
  std::map<std::pair<int, int>, int> openedAt;
  krt::OpenCell(map, 4, 4, zoom, rng, hooks);
  openedAt[{4, 4}] = 0;
  for (int update = 1; update <= 120; ++update) {
    krt::UpdateMap(map, zoom, rng, hooks);
    for (int x = 0; x <= 8; ++x)
      for (int y = 0; y <= 8; ++y)
        if (map.Cells[x][y].Opened && !openedAt.count({x, y})) openedAt[{x, y}] = update;
  }
  // Each ring opens when the ring inside it is revealed, 15 updates after it opened; a
  // cell visited later in the same update starts its wait one update early.
  for (const auto& [cell, update] : openedAt) {
    const int ring = std::max(std::abs(cell.first - 4), std::abs(cell.second - 4));
    if (ring == 0) continue;
    EXPECT_GE(update, 14 * ring + 1) << cell.first << "," << cell.second;
    EXPECT_LE(update, 15 * ring) << cell.first << "," << cell.second;
  }
  EXPECT_EQ(openedAt.at({3, 3}), 15);
  // Cells that touch the bomb open and show their count but spread no further; the
  // treasure is never opened by the wave, and its neighbours do not stop it.
  EXPECT_EQ(krt::DumpMap(map),
            "_________\n"
            "_________\n"
            "_________\n"
            "_________\n"
            ".________\n"
            "_________\n"
            "_________\n"
            "_______11\n"
            "_______1.\n");
  EXPECT_EQ(map.Cells[1][4].TreasureDigit.Count, 1);
  EXPECT_TRUE(rec.finished.empty());
  // One opening sound and five bursts per opened cell, each burst within a cell and a
  // half of its cell's centre.
  const int opened = 79;
  EXPECT_EQ(static_cast<int>(openedAt.size()), opened);
  EXPECT_EQ(std::count(rec.sounds.begin(), rec.sounds.end(), krt::kSoundOpen), opened);
  EXPECT_EQ(static_cast<int>(rec.bursts.size()), 5 * opened);
  const float cs = zoom.CellSize;
  EXPECT_FLOAT_EQ(cs, 60);
  const auto& first = rec.bursts[0];  // of cell (4, 4)
  EXPECT_GE(first[0], map.OriginX + 4 * cs - 30);
  EXPECT_LT(first[0], map.OriginX + 4 * cs + 30);
  EXPECT_GE(first[2], cs / 2);
  EXPECT_LT(first[2], cs / 2 + 30);
}

TEST(OpeningWave, HolesAndOpenedCellsAreNotOpened) {
  krt::TMap map = FieldFromRows({"...", ".#.", "..."});
  krt::TZoom zoom;
  common::Rng rng(5);
  Recorder rec;
  krt::OpenCell(map, 1, 1, zoom, rng, rec.Hooks());
  EXPECT_FALSE(map.Cells[1][1].Opened);
  krt::OpenCell(map, 0, 0, zoom, rng, rec.Hooks());
  krt::OpenCell(map, 0, 0, zoom, rng, rec.Hooks());
  EXPECT_EQ(rec.sounds, std::vector<int>{krt::kSoundOpen});
  EXPECT_EQ(map.Tiles.ActiveCount(), 1);
  // The wave walks round the hole.
  for (int i = 0; i < 60; ++i) krt::UpdateMap(map, zoom, rng, rec.Hooks());
  EXPECT_EQ(krt::DumpMap(map), "___\n_#_\n___\n");
}

TEST(Pickup, ItemRevealedThenAppliedOnceWhenItsEffectEnds) {
  krt::TMap map = FieldFromRows({"r.", ".."});
  krt::TZoom zoom;
  common::Rng rng(11);
  Recorder rec;
  const krt::TMapHooks hooks = rec.Hooks();
  krt::OpenCell(map, 0, 0, zoom, rng, hooks);
  int updates = 0;
  while (rec.finished.empty() && updates < 500) {
    krt::UpdateMap(map, zoom, rng, hooks);
    ++updates;
    if (updates == krt::kRevealDelay) {
      EXPECT_TRUE(map.Cells[0][0].Revealed);
      EXPECT_EQ(map.Effects.ActiveCount(), 1);
    }
  }
  EXPECT_EQ(rec.finished, std::vector<int>{3});
  EXPECT_EQ(rec.sounds, (std::vector<int>{krt::kSoundOpen, krt::PickupSound(3)}));
  // The flask's neighbours were not opened: an item never spreads.
  EXPECT_EQ(krt::DumpMap(map), "r.\n..\n");
  // The pickup fades from 1.2 by 0.02 per update until it is at or under 0.05.
  EXPECT_GT(updates, krt::kRevealDelay + 50);
  EXPECT_LT(updates, krt::kRevealDelay + 62);
}

TEST(Pickup, RunningEffectsCarryOverIntoAReloadedLevel) {
  krt::TMap map = FieldFromRows({"T."});
  krt::TZoom zoom;
  common::Rng rng(13);
  Recorder rec;
  krt::OpenCell(map, 0, 0, zoom, rng, rec.Hooks());
  for (int i = 0; i < krt::kRevealDelay + 5; ++i) krt::UpdateMap(map, zoom, rng, rec.Hooks());
  ASSERT_EQ(map.Effects.ActiveCount(), 1);
  krt::TMapOptions options;
  krt::SetUpLevel(map, FileFromRows({"...", "..."}), options, rng);
  for (int i = 0; i < 100; ++i) krt::UpdateMap(map, zoom, rng, rec.Hooks());
  EXPECT_EQ(rec.finished, std::vector<int>{2});
  // Slots are reused: a second pickup takes the slot the first one left.
  EXPECT_EQ(map.Effects.Slots.size(), 1u);
}

TEST(Spell, SeeThroughOnCoveredCellsAndHolesOnly) {
  krt::TMap map = FieldFromRows({"B#."});
  krt::TZoom zoom;
  common::Rng rng(17);
  Recorder rec;
  EXPECT_TRUE(krt::CastReveal(map, 0, 0, rec.Hooks()));
  EXPECT_TRUE(krt::CastReveal(map, 1, 0, rec.Hooks()));  // a hole still takes the charge
  krt::OpenCell(map, 2, 0, zoom, rng, rec.Hooks());
  EXPECT_FALSE(krt::CastReveal(map, 2, 0, rec.Hooks()));
  EXPECT_EQ(std::count(rec.sounds.begin(), rec.sounds.end(), krt::kSoundSpell), 3);
  // The cover fades to 0.7 and stays there; the bomb is not set off.
  for (int i = 0; i < 60; ++i) krt::UpdateMap(map, zoom, rng, rec.Hooks());
  EXPECT_NEAR(map.Cells[0][0].CoverAlpha, 0.7f, 0.011f);
  EXPECT_FALSE(map.Cells[0][0].Opened);
  EXPECT_TRUE(rec.finished.empty());
}

TEST(Zoom, CentresTheMapAndRoundsDigitsHalfToEven) {
  krt::TMap map = FieldFromRows({"....", "...."});  // MaxX 3, MaxY 1
  krt::TZoom zoom;
  krt::ResetCellSize(map, zoom, 800, 600);
  EXPECT_FLOAT_EQ(zoom.CellSize, 60);
  EXPECT_FLOAT_EQ(zoom.DigitScale, 27);
  EXPECT_FLOAT_EQ(map.OriginX, 400 - 1.5f * 60);
  EXPECT_FLOAT_EQ(map.OriginY, 300 - 0.5f * 60);
  krt::SetCellSize(map, zoom, 70, 800, 600);  // 31.5 -> 32
  EXPECT_FLOAT_EQ(zoom.DigitScale, 32);
  krt::SetCellSize(map, zoom, 90, 800, 600);  // 40.5 -> 40
  EXPECT_FLOAT_EQ(zoom.DigitScale, 40);
}

}  // namespace
