// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/nfa_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sparkfuse {
namespace {

// Reads a bitmap font from a fixed binary image and measures text with it. ParseFont decodes the
// height and glyph records, using FloatAt for little-endian floats; a value that is not finite
// becomes 0.
float FloatAt(const unsigned char* image, std::size_t offset) {
  std::uint32_t bits = image[offset] | image[offset + 1] << 8 | image[offset + 2] << 16 |
                       static_cast<std::uint32_t>(image[offset + 3]) << 24;
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

BitmapFont ParseFont(std::string_view bytes) {
  // Starts zeroed, so a short file gives empty glyphs at its end; bytes beyond the image are
  // ignored.
  unsigned char image[kFontFileBytes] = {};
  std::memcpy(image, bytes.data(), std::min(bytes.size(), kFontFileBytes));
  BitmapFont font;
  font.height = image[0];
  for (int k = 0; k < kGlyphCount; ++k) {
    // Four header bytes, then 20 per glyph: glyph 2 starts at 44 and has its width at 60.
    const std::size_t at = 4 + 20 * static_cast<std::size_t>(k);
    Glyph& g = font.glyphs[k];
    g.texLeft = FloatAt(image, at);
    g.texTop = FloatAt(image, at + 4);
    g.texRight = FloatAt(image, at + 8);
    g.texBottom = FloatAt(image, at + 12);
    g.glyphWidth = image[at + 16];
  }
  return font;
}

bool FontShowsText(const BitmapFont& font) {
  return font.height > 0 && std::any_of(font.glyphs.begin(), font.glyphs.end(),
                                        [](const Glyph& g) { return g.glyphWidth > 0; });
}

void SetFontTexture(BitmapFont& font, std::uint32_t texture) {
  font.texture = texture;
}

std::uint16_t TextWidth(const BitmapFont& font, std::string_view text, std::int8_t spacing) {
  long width = 0;
  for (char ch : text)
    if (const Glyph* g = font.Find(static_cast<unsigned char>(ch)))
      width += g->glyphWidth + spacing;
  return static_cast<std::uint16_t>(std::clamp(width, 0L, 0xFFFFL));
}

std::uint8_t FontHeight(const BitmapFont& font) {
  return font.height;
}

}  // namespace sparkfuse
