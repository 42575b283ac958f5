// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a tile list: an error, or at least the tiles the game draws.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "minebot/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  minebot::TileList list;
  if (minebot::ParseTileList(text, list).ok && list.paths.size() < minebot::kTileCount)
    __builtin_trap();
  return 0;
}
