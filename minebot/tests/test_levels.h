// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small levels written as pictures: one string per row from the top.
// '.' ground, '*' mine, 'o' crater, 'P' pad, 'E' exit, '#' wall.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "minebot/campaign.h"
#include "minebot/field.h"
#include "minebot/level_files.h"

namespace minebot::testing {

inline std::string LevelText(const std::vector<std::string>& rows, int robotX, int robotY, int time,
                             const std::vector<std::pair<int, int>>& opened = {}) {
  std::string t = std::to_string(rows[0].size()) + " " + std::to_string(rows.size()) + "\n";
  for (const std::string& row : rows) {
    for (char c : row) {
      int kind = c == '*' ? 1 : c == 'o' ? 2 : c == 'P' ? 9 : c == 'E' ? 10 : c == '#' ? 11 : 0;
      t += std::to_string(kind) + " ";
    }
    t += "\n";
  }
  t += std::to_string(robotX) + " " + std::to_string(robotY) + "\n" + std::to_string(time) + "\n" +
       std::to_string(opened.size()) + "\n";
  for (auto [x, y] : opened) t += std::to_string(x) + " " + std::to_string(y) + "\n";
  return t;
}

inline TField MakeField(const std::vector<std::string>& rows, int robotX, int robotY, int time,
                        const std::vector<std::pair<int, int>>& opened = {}) {
  TField f;
  LoadResult r = LoadLevelFromText(f, LevelText(rows, robotX, robotY, time, opened));
  EXPECT_TRUE(r.ok) << r.message;
  f.originX = kScreenW / 2 - kCellSize * f.robotX;
  f.originY = kScreenH / 2 + kCellSize * f.robotY;
  return f;
}

// Mouse at the middle of cell (x, y), with the camera where it is now.
inline FieldInput MouseOn(const TField& f, int x, int y) {
  return {.mouseX = f.originX + kCellSize * x + 32 - static_cast<int>(f.fieldCamera.x),
          .mouseY = f.originY - kCellSize * y - 32 - static_cast<int>(f.fieldCamera.y)};
}

// Mouse far outside the field.
inline FieldInput Idle() {
  return {.mouseX = -10000, .mouseY = -10000};
}

inline FieldSounds Ticks(TField& f, int ticks, const FieldInput& in = Idle()) {
  FieldSounds all;
  for (int i = 0; i < ticks; ++i) {
    FieldSounds s = UpdateField(f, in);
    all.dig |= s.dig;
    all.mineBlast |= s.mineBlast;
    all.chainBlast |= s.chainBlast;
    all.levelDone |= s.levelDone;
  }
  return all;
}

// A tile list of `count` textures naming `lines` of them.
inline std::string TileListText(int count, int lines, const char* eol = "\r\n") {
  std::string t = std::to_string(count) + eol;
  for (int i = 0; i < lines; ++i) t += "data\\sprites\\map\\t" + std::to_string(i) + ".tga" + eol;
  return t;
}

}  // namespace minebot::testing
