// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap font description parser on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/font.h"

// Traps when the parser accepts a description in which a present glyph has a negative width or
// height; refused input counts as a normal run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto d = core::ParseFontDescription(std::string_view(reinterpret_cast<const char*>(data), size),
                                      &error);
  if (d) {
    for (const auto& g : d->glyphs)
      if (g.present && (g.w < 0 || g.h < 0)) __builtin_trap();
  }
  return 0;
}
