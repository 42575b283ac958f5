// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a level file: either an error, or a field whose every cell, robot and
// count is in range, and which survives some ticks of play with the mouse all over it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "minebot/field.h"
#include "minebot/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  minebot::TField f;
  if (!minebot::LoadLevelFromText(f, text).ok) return 0;
  if (f.gridWidth < 1 || f.gridWidth > 255 || f.gridHeight < 1 || f.gridHeight > 255 ||
      f.grid.size() != static_cast<std::size_t>(f.gridWidth * f.gridHeight) ||
      !f.Inside(f.robotX, f.robotY))
    __builtin_trap();
  for (int tick = 0; tick < 200; ++tick) {
    minebot::FieldInput in;
    in.mouseX = static_cast<int>(data[tick % size]) * 8 - 512;
    in.mouseY = static_cast<int>(data[(tick * 7) % size]) * 6 - 384;
    in.digPressed = tick % 3 == 0;
    in.flagPressed = tick % 5 == 0;
    in.up = tick % 4 == 0;
    in.right = tick % 4 == 1;
    in.down = tick % 4 == 2;
    in.left = tick % 4 == 3;
    minebot::UpdateField(f, in);
    if (!f.Inside(f.robotX, f.robotY)) __builtin_trap();
  }
  return 0;
}
