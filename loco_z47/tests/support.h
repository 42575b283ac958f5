// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the rule tests: games built from a seed, the track walked
// from its start, the input of a pointer resting on a cell, and score tables.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "loco_z47/game.h"
#include "loco_z47/scores.h"

namespace loco_z47::test {

struct Pos {
  int c = 0, r = 0;
  bool operator==(const Pos&) const = default;
};

inline std::unique_ptr<TGame> MakeGame(const TLevel& level, std::uint64_t seed) {
  auto game = std::make_unique<TGame>();
  common::Rng rng(seed);
  StartLevel(*game, level, rng);
  return game;
}

// The track cells in the order the train meets them, followed from column 1 by the
// exits of the pieces. Stops at the first cell that is not on the track.
inline std::vector<Pos> WalkTrack(const TGame& game) {
  std::vector<Pos> track;
  int r = 1;
  while (r <= kPlayRows && !game.Cell(1, r).onRoute) ++r;
  if (r > kPlayRows) return track;
  Pos p{1, r};
  int vertical = 0;  // +1 down, -1 up while on a vertical leg
  while (p.c <= game.lastColumn && game.Cell(p.c, p.r).onRoute && track.size() < 2000) {
    track.push_back(p);
    switch (game.Cell(p.c, p.r).piece) {
      case 1:
        p.r += vertical;
        break;
      case 2:
        p.c += 1;
        break;
      case 3:
        vertical = 1;
        p.r += 1;
        break;
      case 4:
        vertical = -1;
        p.r -= 1;
        break;
      default:
        p.c += 1;
        break;  // 5 and 6 leave to the right
    }
  }
  return track;
}

inline bool IsCorner(int piece) {
  return piece >= 3 && piece <= 6;
}

inline void SetMine(TGame& game, int c, int r) {
  game.Cell(c, r).kind = kMine;
  game.Cell(c, r).mined = true;
}

// Pointer in the middle of a cell, in screen coordinates.
inline TTickInput At(const TGame& game, int c, int r) {
  TTickInput in;
  in.pointerX = game.Cell(c, r).x + 12 - game.camera.x;
  in.pointerY = game.Cell(c, r).y + 12 - game.camera.y;
  return in;
}

// Far away from every cell: the ticks of a player who does nothing.
inline TTickInput Idle() {
  TTickInput in;
  in.pointerX = -1000;
  in.pointerY = -1000;
  return in;
}

// Lines "P0", "P1", ... with these points, in this order.
inline TTopLines Table(std::initializer_list<int> points) {
  TTopLines lines;
  std::size_t i = 0;
  for (int p : points) {
    lines[i].name = "P" + std::to_string(i);
    lines[i].points = p;
    ++i;
  }
  return lines;
}

}  // namespace loco_z47::test
