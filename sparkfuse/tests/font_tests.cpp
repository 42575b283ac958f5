// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/files.h"
#include "sparkfuse/nfa_font.h"

namespace fs = std::filesystem;
using namespace sparkfuse;

namespace {

// An unreadable file gives an empty string, which the size check in the first test reports.
std::string ShippedFontBytes() {
  auto data = common::ReadFile(fs::path(SPARKFUSE_ASSETS) / "data" / "font.nfa");
  return data ? *data : std::string();
}

// Lays out with the spacing of -2 and keeps the quads in the order LayoutText emits them.
std::vector<GlyphQuad> Layout(const BitmapFont& font, std::string_view text, float x, float y) {
  std::vector<GlyphQuad> quads;
  LayoutText(font, text, -2, x, y, [&](const GlyphQuad& q) { quads.push_back(q); });
  return quads;
}

// The cast matters where char is signed: '\xFF' must be looked up as 255, not -1. The result of
// Find is used unchecked, so the character must have a glyph.
int Width(const BitmapFont& font, char c) {
  return font.Find(static_cast<unsigned char>(c))->glyphWidth;
}

TEST(BitmapFont, ShippedFontMeasuresWithSpacingMinusTwo) {
  std::string bytes = ShippedFontBytes();
  ASSERT_EQ(bytes.size(), kFontFileBytes);
  BitmapFont font = ParseFont(bytes);
  ASSERT_GT(font.height, 0);
  EXPECT_EQ(FontHeight(font), font.height);
  // Spacing is added after the last character too, so two characters take off 4, not 2.
  EXPECT_EQ(TextWidth(font, "ab", -2), Width(font, 'a') + Width(font, 'b') - 4);
  EXPECT_EQ(TextWidth(font, "ab", 0), Width(font, 'a') + Width(font, 'b'));
  EXPECT_EQ(TextWidth(font, "", -2), 0);
  // Every character the program shows has a glyph.
  for (char c : std::string_view("You lose. Try again please: 0123456789 sec, x"))
    EXPECT_GT(Width(font, c), 0) << c;
}

TEST(BitmapFont, CarriageReturnStartsTheNextLineAtX) {
  BitmapFont font = ParseFont(ShippedFontBytes());
  const float h = font.height;
  auto quads = Layout(font, "ab\rc", 10, 30);
  ASSERT_EQ(quads.size(), 3u);
  // Quads carry a centre and half sizes, so an edge is the centre minus the half size.
  auto left = [](const GlyphQuad& q) { return q.cx - q.halfW; };
  auto top = [](const GlyphQuad& q) { return q.cy - q.halfH; };
  EXPECT_EQ(left(quads[0]), 10);
  EXPECT_EQ(top(quads[0]), 30);
  EXPECT_EQ(left(quads[1]), 10 + Width(font, 'a') - 2);
  EXPECT_EQ(left(quads[2]), 10);
  EXPECT_EQ(top(quads[2]), 30 + h);
  EXPECT_EQ(quads[2].halfH * 2, h);
  // Other control characters are neither drawn nor take room.
  auto tab = Layout(font, "a\tb", 10, 30);
  ASSERT_EQ(tab.size(), 2u);
  // Had the tab taken even the spacing, 'b' would sit 2 pixels further left.
  EXPECT_EQ(left(tab[1]), left(quads[1]));
  EXPECT_EQ(TextWidth(font, "a\tb", -2), TextWidth(font, "ab", -2));
}

// An odd width has a fractional half, so the centre must be fractional too for the edges to be
// whole. 'W' starts at 3 + 5 - 2 = 6 and is 17 wide: centre 14.5, half 8.5, edges 6 and 23.
TEST(BitmapFont, OddWidthGlyphsCoverWholePixels) {
  BitmapFont font;
  font.height = 11;
  font.glyphs['i' - kFirstGlyph].glyphWidth = 5;
  font.glyphs['W' - kFirstGlyph].glyphWidth = 17;
  for (const GlyphQuad& q : Layout(font, "iWi", 3, 4)) {
    EXPECT_EQ(q.cx - q.halfW, std::floor(q.cx - q.halfW));
    EXPECT_EQ(q.cx + q.halfW, std::floor(q.cx + q.halfW));
    EXPECT_EQ(q.cy - q.halfH, 4);
    EXPECT_EQ(q.cy + q.halfH, 15);
  }
  auto quads = Layout(font, "iWi", 3, 4);
  EXPECT_EQ(quads[1].cx - quads[1].halfW, 3 + 5 - 2);
  EXPECT_EQ(quads[1].halfW, 8.5f);
}

TEST(BitmapFont, ShortLongAndBrokenImages) {
  std::string bytes = ShippedFontBytes();
  BitmapFont full = ParseFont(bytes);

  // Up to and including the glyph of 'A' (code 65): the rest reads as zero.
  BitmapFont part = ParseFont(bytes.substr(0, 4 + 20 * (65 - 32) + 17));
  EXPECT_EQ(part.height, full.height);
  EXPECT_EQ(Width(part, 'A'), Width(full, 'A'));
  EXPECT_EQ(part.Find('A')->texBottom, full.Find('A')->texBottom);
  EXPECT_EQ(Width(part, 'B'), 0);
  // Two zero-width glyphs with spacing -2 would sum to -4; the width stops at 0.
  EXPECT_EQ(TextWidth(part, "BB", -2), 0);  // never below zero

  BitmapFont longer = ParseFont(bytes + std::string(100, '\x7F'));
  // The glyph of code 255 is the last in the table, so it would be the first to show damage from
  // the extra bytes.
  EXPECT_EQ(Width(longer, '\xFF'), Width(full, '\xFF'));

  std::string broken = bytes;
  // Bit patterns of a 32-bit float NaN and of positive infinity, copied in as raw bytes.
  const std::uint32_t nan = 0x7FC00000, inf = 0x7F800000;
  // The record of 'x' (code 120) starts at 4 + 20 * 88 = 1764; its first float is texLeft and the
  // one 8 bytes in is texRight.
  std::memcpy(&broken[4 + 20 * ('x' - 32)], &nan, 4);
  std::memcpy(&broken[4 + 20 * ('x' - 32) + 8], &inf, 4);
  BitmapFont bad = ParseFont(broken);
  EXPECT_EQ(bad.Find('x')->texLeft, 0);
  EXPECT_EQ(bad.Find('x')->texRight, 0);
  // Only the non-finite fields turn to zero; the rest of the glyph keeps its values.
  EXPECT_EQ(bad.Find('x')->texTop, full.Find('x')->texTop);
}

}  // namespace
