// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bitmap fonts: a glyph table ("MFFONT 1" text description) plus a page texture.
//
//   MFFONT 1
//   height <line height px>
//   gap <extra letter step px, may be negative>
//   base <baseline px from the line top>
//   glyph <cp1251 code> <x> <y> <w> <h> <xoff> <yoff> <advance>
//
// '#' starts a comment line. Glyph rectangles are in page pixels and drawn at
// (pen + xoff, line top + yoff); the pen then moves by advance + gap + letter step.
// The page holds white glyphs (alpha page, or black page with a mask texture), so the
// text colour tints them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/draw.h"
#include "core/texture.h"

namespace core {

struct Glyph {
  bool present = false;
  int x = 0, y = 0, w = 0, h = 0;
  int xoff = 0, yoff = 0;
  int advance = 0;
};

struct FontDescription {
  int height = 0;
  int gap = 0;
  int base = 0;
  std::array<Glyph, 256> glyphs{};  // by code page 1251 code
};

// nullopt, with a message naming the line in `error`, for anything but a well-formed
// description. Glyph codes must lie in 32..255; sizes must not be negative.
std::optional<FontDescription> ParseFontDescription(std::string_view text,
                                                    std::string* error = nullptr);

using FontId = std::uint32_t;  // 0 = none

// Font from a description and a page texture that the caller keeps (or the font owns it
// with own_page). 0 with a message on stderr when the description is missing or bad.
FontId LoadFont(std::string_view description_path, TextureId page, bool own_page = false);
// Description and page picture together; the font owns the page.
FontId LoadFontFiles(std::string_view description_path, std::string_view page_path,
                     const TextureOptions& page_options = {});
FontId CreateFont(const FontDescription& description, TextureId page, bool own_page);
void FreeFont(FontId id);
const FontDescription* GetFont(FontId id);  // null for an unknown id
TextureId FontPage(FontId id);
int FontHeight(FontId id);
int FontGap(FontId id);

struct TextOptions {
  float scale = 1;
  float step = 0;  // letter step added to advance + gap, in unscaled pixels
  Color color{};
};

// Text whose first line's top-left is (x, y); '\n' (or CR, CR LF) starts a new line
// height * scale lower. Characters without a glyph take the glyph of '?' if the font
// has one, else are skipped.
void DrawText(FontId id, float x, float y, std::string_view cp1251,
              const TextOptions& options = {});
void DrawTextUtf8(FontId id, float x, float y, std::string_view utf8,
                  const TextOptions& options = {});
// Width of the widest line: the pen's travel less the last letter's gap and step.
float TextWidth(FontId id, std::string_view cp1251, float scale = 1, float step = 0);
float TextWidthUtf8(FontId id, std::string_view utf8, float scale = 1, float step = 0);

}  // namespace core
