// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in "data/font.nfa" give a font whose text lays out in finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sparkfuse/nfa_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sparkfuse::BitmapFont font = sparkfuse::ParseFont(bytes);
  std::string text;
  // Bytes 1 to 255 go through the parsed font in one call, so glyph lookup is tried with every
  // character value except NUL, those above 127 included.
  for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
  sparkfuse::LayoutText(font, text, -2, 10, 10, [](const sparkfuse::GlyphQuad& q) {
    const sparkfuse::Glyph& g = *q.glyph;
    // A NaN or infinity here traps, which the fuzzer records as a crash.
    for (float v : {q.cx, q.cy, q.halfW, q.halfH, g.texLeft, g.texTop, g.texRight, g.texBottom})
      if (!std::isfinite(v)) __builtin_trap();
  });
  (void)sparkfuse::TextWidth(font, text, -2);
  return 0;
}
