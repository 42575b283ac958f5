// SPDX-License-Identifier: GPL-3.0-or-later
// The level list ("Data\Maps\Maps.TXT") alone: any bytes give the placeholder entry
// first and then file/title pairs, whichever files exist.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (bool every : {false, true}) {
    std::size_t asked = 0;
    auto levels = map::ParseLevelList(bytes, [&](std::string_view) {
      ++asked;
      return every;
    });
    if (levels.empty() || !levels[0].FileName.empty() || !levels[0].Title.empty())
      __builtin_trap();
    if (levels.size() > asked + 1) __builtin_trap();
    if (every && levels.size() != asked + 1) __builtin_trap();
  }
  return 0;
}
