// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap fonts and text.
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/paths.h"
#include "state.h"
#include "zengl/zengl_exports.h"

// Loads bitmap fonts and draws or measures text with them through the core. Loading hands out a
// record whose `impl` points to the state below, and the game then puts a texture in `pages[0]`. A
// draw or measure call turns the record into a core font with CoreFont, and a zero id ends the
// call. Drawing then splits or wraps the text, and DrawLines aligns the lines as one block.
struct zglTFontImpl {
  core::FontDescription description;
  bool ok = false;
  core::FontId font = 0;  // made for `page`, again whenever the game sets another
  core::TextureId page = 0;
};

namespace zengl {
namespace {

// A deque keeps its elements in place as it grows at the end, so record pointers held by the game,
// and the `impl` pointers into the list below, stay valid.
std::deque<zglTFont>& Fonts() {
  static std::deque<zglTFont> fonts;
  return fonts;
}
std::deque<zglTFontImpl>& FontImpls() {
  static std::deque<zglTFontImpl> impls;
  return impls;
}

// The core's font for the record's current page.
core::FontId CoreFont(const zglTFont* f) {
  if (!f || !f->impl || !f->impl->ok) return 0;
  zglTFontImpl& impl = *f->impl;
  core::TextureId page = TextureOf(f->pages[0]);
  // The font is also made anew when the core no longer knows the old id. The page may be 0, since
  // measuring needs just the description.
  if (impl.font == 0 || impl.page != page || !core::GetFont(impl.font)) {
    if (impl.font) core::FreeFont(impl.font);
    impl.font = core::CreateFont(impl.description, page, false);
    impl.page = page;
  }
  return impl.font;
}

// "a\r\nb" gives "a" and "b". Empty text gives one empty line, and a final break adds an empty
// last line. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Lines broken at spaces so that each fits `width` where it can; a word wider than the
// box keeps a line of its own.
std::vector<std::string> WrapLines(core::FontId font, std::string_view text, float width,
                                   float scale, float step) {
  std::vector<std::string> out;
  for (std::string_view line : SplitLines(text)) {
    std::string current;
    std::size_t pos = 0;
    bool first = true;
    // `<=` gives an empty line one pass, so it still takes up its height in the block.
    while (pos <= line.size()) {
      std::size_t space = line.find(' ', pos);
      if (space == std::string_view::npos) space = line.size();
      std::string_view word = line.substr(pos, space - pos);
      std::string candidate = first ? std::string(word) : current + " " + std::string(word);
      // The first word is taken unmeasured, so no empty line is put before a word that is too
      // wide. The space at a break is dropped.
      if (!first && core::TextWidth(font, candidate, scale, step) > width) {
        out.push_back(current);
        current = std::string(word);
      } else {
        current = candidate;
      }
      first = false;
      pos = space + 1;
    }
    out.push_back(current);
  }
  return out;
}

// Centre wins over right. With left 40, room 150 and width 50 a centred line starts at 90; with
// room 0 it starts half its width before `left`.
float AlignX(float left, float room, float width, std::uint32_t flags) {
  if (flags & ZGL_TEXT_HALIGN_CENTER) return left + (room - width) / 2;
  if (flags & ZGL_TEXT_HALIGN_RIGHT) return left + room - width;
  return left;
}

float AlignY(float top, float room, float height, std::uint32_t flags) {
  if (flags & ZGL_TEXT_VALIGN_CENTER) return top + (room - height) / 2;
  if (flags & ZGL_TEXT_VALIGN_BOTTOM) return top + room - height;
  return top;
}

// Lines stacked in a box (x, y, w, h); a point is a box of no size.
template <typename Lines>
void DrawLines(core::FontId font, const Lines& lines, float x, float y, float w, float h,
               float scale, float step, std::uint8_t alpha, std::uint32_t color,
               std::uint32_t flags) {
  float line_height = static_cast<float>(core::FontHeight(font)) * scale;
  float top = AlignY(y, h, line_height * static_cast<float>(lines.size()), flags);
  core::TextOptions options{.scale = scale, .step = step, .color = core::Color::Rgb(color, alpha)};
  for (const auto& line : lines) {
    float width = core::TextWidth(font, line, scale, step);
    core::DrawText(font, AlignX(x, w, width, flags), top, line, options);
    top += line_height;
  }
}

}  // namespace
}  // namespace zengl

// Hands back a record even when the file cannot be read or parsed: its height is 0 and CoreFont
// gives 0 for it, so drawing does nothing.
zglPFont font_LoadFromFile(const char* file) {
  std::string_view path = file ? file : "";
  zglTFontImpl& impl = zengl::FontImpls().emplace_back();
  auto data = common::ReadFile(common::ResolveRead(path));
  std::string error = "missing or unreadable";
  std::optional<core::FontDescription> d;
  if (data) d = core::ParseFontDescription(*data, &error);
  if (d) {
    impl.description = *d;
    impl.ok = true;
  } else {
    std::fprintf(stderr, "zengl: font '%.*s': %s\n", static_cast<int>(path.size()), path.data(),
                 error.c_str());
  }
  return &zengl::Fonts().emplace_back(
      zglTFont{impl.ok ? impl.description.height : 0, 1, {nullptr}, &impl});
}

void text_Draw(zglPFont font, float x, float y, const char* text, std::uint32_t flags) {
  text_DrawEx(font, x, y, 1, 0, text, 255, 0xFFFFFF, flags);
}

void text_DrawEx(zglPFont font, float x, float y, float scale, float step, const char* text,
                 std::uint8_t alpha, std::uint32_t color, std::uint32_t flags) {
  core::FontId id = zengl::CoreFont(font);
  if (!id || !text) return;
  zengl::ApplyCamera();
  zengl::DrawLines(id, zengl::SplitLines(text), x, y, 0, 0, scale, step, alpha, color, flags);
}

void text_DrawInRectEx(zglPFont font, const zglTRect* rect, float scale, float step,
                       const char* text, std::uint8_t alpha, std::uint32_t color,
                       std::uint32_t flags) {
  core::FontId id = zengl::CoreFont(font);
  if (!id || !text || !rect) return;
  zengl::ApplyCamera();
  zengl::DrawLines(id, zengl::WrapLines(id, text, rect->w, scale, step), rect->x, rect->y, rect->w,
                   rect->h, scale, step, alpha, color, flags);
}

// Measured at scale 1, so a caller that draws scaled text multiplies the result itself.
float text_GetWidth(zglPFont font, const char* text, float step) {
  core::FontId id = zengl::CoreFont(font);
  if (!id || !text) return 0;
  return core::TextWidth(id, text, 1, step);
}
