// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bitmap font of every text in the game: glyph rectangles in the texture "font.bmp",
// listed in "data/font.nfa", an image of the record below without the texture handle
// (little-endian; height, then 224 entries of four floats and a width, each padded to
// four bytes). Reading, measuring and laying out text are plain arithmetic; the frame
// turns the laid-out quads into engine calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sparkfuse {

inline constexpr std::size_t kFontFileBytes = 4484;
inline constexpr int kFirstGlyph = 32;
inline constexpr int kGlyphCount = 224;  // character codes 32..255
inline constexpr char kCarriageReturn = 13;

struct Glyph {
  float texLeft = 0, texTop = 0, texRight = 0, texBottom = 0;  // 0..1 across the texture
  std::uint8_t glyphWidth = 0;                                 // pixels
};

struct BitmapFont {
  std::uint8_t height = 0;  // line height in pixels
  std::array<Glyph, kGlyphCount> glyphs{};
  std::uint32_t texture = 0;

  // Null for codes without a glyph (below 32).
  const Glyph* Find(unsigned char code) const {
    return code < kFirstGlyph ? nullptr : &glyphs[code - kFirstGlyph];
  }
};

// The first kFontFileBytes of `bytes` over a cleared record: a shorter image leaves the
// rest zero. Texture coordinates that are not finite numbers read as 0, so a damaged
// file can only draw wrong pieces of the texture, never hand the renderer a NaN.
BitmapFont ParseFont(std::string_view bytes);

// A font with no line height or not one glyph with a width shows no text at all.
bool FontShowsText(const BitmapFont& font);
void SetFontTexture(BitmapFont& font, std::uint32_t texture);

// The sum of glyphWidth + spacing over the characters that have a glyph; control
// characters take no room. Never below 0.
std::uint16_t TextWidth(const BitmapFont& font, std::string_view text, std::int8_t spacing);
std::uint8_t FontHeight(const BitmapFont& font);

// One glyph on screen: centre and half sizes, kept as real numbers so a glyph of odd
// width still covers whole pixels.
struct GlyphQuad {
  float cx = 0, cy = 0;
  float halfW = 0, halfH = 0;
  const Glyph* glyph = nullptr;
};

// Calls `emit(const GlyphQuad&)` for every drawn character of `text`, whose first line's
// top-left corner is (x, y). A carriage return starts the next line at x, height pixels
// lower; other control characters are skipped.
template <typename Emit>
void LayoutText(const BitmapFont& font, std::string_view text, std::int8_t spacing, float x,
                float y, Emit&& emit) {
  int penX = 0, lineY = 0;
  const float halfH = font.height / 2.0f;
  for (char ch : text) {
    if (ch == kCarriageReturn) {
      penX = 0;
      lineY += font.height;
      continue;
    }
    const Glyph* g = font.Find(static_cast<unsigned char>(ch));
    if (!g) continue;
    const float halfW = g->glyphWidth / 2.0f;
    emit(GlyphQuad{x + penX + halfW, y + lineY + halfH, halfW, halfH, g});
    penX += g->glyphWidth + spacing;
  }
}

}  // namespace sparkfuse
