// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/font.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/paths.h"
#include "state.h"

namespace core {

using detail::FontEntry;
using detail::S;

namespace {

// Values beyond this are garbage in a font, and keep the arithmetic far from overflow.
constexpr long kLimit = 1 << 16;

// Splits a line on spaces and tabs. The views point into the caller's text, so they live only as
// long as it does. Runs of blanks give no empty words: "gap   2" yields two words, a blank line
// none.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Takes a word only when the whole of it is a decimal number, so "12px" and "+5" fail. The limits
// are inclusive: 65536 passes, 65537 does not. On failure *out keeps its value.
bool ToInt(std::string_view word, int* out) {
  long v = 0;
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || p != end || v < -kLimit || v > kLimit) return false;
  *out = static_cast<int>(v);
  return true;
}

void Fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
}

// The pointer leads into the font map, so it dies when that entry is erased.
FontEntry* FindFont(FontId id) {
  auto& fonts = S().run.fonts;
  auto it = fonts.find(id);
  return it == fonts.end() ? nullptr : &it->second;
}

// Shared by both text calls. The pen and line offsets are kept in unscaled font units and scaled
// only when a glyph is placed: x 100, pen 11, xoff 1 and scale 2 put it at 124.
void DrawCp1251(FontId id, float x, float y, std::string_view text, const TextOptions& o) {
  const FontEntry* found = FindFont(id);
  if (!found) return;
  const FontEntry& f = *found;
  const FontDescription& d = f.description;
  const Glyph& fallback = d.glyphs['?'];
  float pen = 0, line = 0;
  SpriteOptions so;
  so.color = o.color;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break; a lone CR or LF is a break of its own.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      pen = 0;
      line += d.height;
      continue;
    }
    const Glyph* g = &d.glyphs[c];
    // A byte without a glyph is drawn as '?'. When the font has no '?' either, it is skipped and
    // takes no width.
    if (!g->present) g = fallback.present ? &fallback : nullptr;
    if (!g) continue;
    // A glyph with an empty rectangle, such as a space, draws nothing but still moves the pen
    // below.
    if (g->w > 0 && g->h > 0)
      DrawRegion(f.page, static_cast<float>(g->x), static_cast<float>(g->y),
                 static_cast<float>(g->w), static_cast<float>(g->h), x + (pen + g->xoff) * o.scale,
                 y + (line + g->yoff) * o.scale, g->w * o.scale, g->h * o.scale, so);
    pen += g->advance + d.gap + o.step;
  }
}

}  // namespace

// Reads the description line by line and stops at the first bad record, so a description is
// returned whole or not at all. The first line that is neither blank nor a comment must be the
// header.
std::optional<FontDescription> ParseFontDescription(std::string_view text, std::string* error) {
  FontDescription d;
  bool header = false, have_height = false;
  int line_no = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A UTF-8 byte order mark would otherwise stick to the first word and spoil the header check.
    if (line_no == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    auto w = Words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (!header) {
      if (w.size() != 2 || w[0] != "MFFONT" || w[1] != "1") {
        Fail(error, line_no, "not an MFFONT 1 description");
        return std::nullopt;
      }
      header = true;
      continue;
    }
    if (w[0] == "height" || w[0] == "gap" || w[0] == "base") {
      int v = 0;
      if (w.size() != 2 || !ToInt(w[1], &v)) {
        Fail(error, line_no, "expected '" + std::string(w[0]) + " <number>'");
        return std::nullopt;
      }
      if (w[0] == "height") {
        if (v <= 0) {
          Fail(error, line_no, "height must be positive");
          return std::nullopt;
        }
        d.height = v;
        have_height = true;
      } else if (w[0] == "gap") {
        d.gap = v;
      } else {
        d.base = v;
      }
    } else if (w[0] == "glyph") {
      int v[8];
      bool ok = w.size() == 9;
      // Stops at the first bad number; with a wrong word count ok is already false, so w is not
      // read past its end.
      for (int i = 0; ok && i < 8; ++i) ok = ToInt(w[i + 1], &v[i]);
      if (!ok) {
        Fail(error, line_no, "expected 'glyph code x y w h xoff yoff advance'");
        return std::nullopt;
      }
      // This check also keeps the index into the glyph table in range.
      if (v[0] < 32 || v[0] > 255) {
        Fail(error, line_no, "glyph code outside 32..255");
        return std::nullopt;
      }
      if (v[1] < 0 || v[2] < 0 || v[3] < 0 || v[4] < 0) {
        Fail(error, line_no, "negative glyph rectangle");
        return std::nullopt;
      }
      // A code given twice keeps its last record.
      d.glyphs[v[0]] = Glyph{true, v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    } else {
      Fail(error, line_no, "unknown record '" + std::string(w[0]) + "'");
      return std::nullopt;
    }
  }
  if (!header) {
    Fail(error, line_no, "empty description");
    return std::nullopt;
  }
  // Height is the one required metric, as it sets the distance between lines; gap and base may be
  // left out.
  if (!have_height) {
    Fail(error, line_no, "no height");
    return std::nullopt;
  }
  return d;
}

FontId CreateFont(const FontDescription& description, TextureId page, bool own_page) {
  auto& s = S();
  FontEntry f{description, page, own_page};
  // Rectangles reaching past the page are cut to it.
  int pw = TextureWidth(page), ph = TextureHeight(page);
  // With a page 256 wide, a glyph at x 250 with w 12 is cut to w 6. One at x 300 moves to 256 with
  // w 0: it draws nothing but keeps its advance. Without a known page size nothing is cut.
  if (pw > 0 && ph > 0) {
    for (auto& g : f.description.glyphs) {
      if (!g.present) continue;
      g.x = std::min(g.x, pw);
      g.y = std::min(g.y, ph);
      g.w = std::min(g.w, pw - g.x);
      g.h = std::min(g.h, ph - g.y);
    }
  }
  FontId id = s.process.next_font++;
  s.run.fonts[id] = std::move(f);
  return id;
}

// Returns 0 on failure, after printing the reason. With own_page the page is taken over at once,
// so it is freed on failure too and the caller must not free it again.
FontId LoadFont(std::string_view description_path, TextureId page, bool own_page) {
  auto data = common::ReadFile(common::ResolveRead(description_path));
  // Stands for a failed read; a parse error replaces it with its line number.
  std::string error = "missing or unreadable";
  std::optional<FontDescription> d;
  if (data) d = ParseFontDescription(*data, &error);
  if (!d) {
    std::fprintf(stderr, "core: font '%.*s': %s\n", static_cast<int>(description_path.size()),
                 description_path.data(), error.c_str());
    if (own_page) FreeTexture(page);
    return 0;
  }
  return CreateFont(*d, page, own_page);
}

FontId LoadFontFiles(std::string_view description_path, std::string_view page_path,
                     const TextureOptions& page_options) {
  TextureId page = LoadTexture(page_path, page_options);
  return LoadFont(description_path, page, true);
}

void FreeFont(FontId id) {
  const FontEntry* f = FindFont(id);
  if (!f) return;
  // The page goes before the entry is erased, because f points into the map.
  if (f->own_page) FreeTexture(f->page);
  S().run.fonts.erase(id);
}

const FontDescription* GetFont(FontId id) {
  const FontEntry* f = FindFont(id);
  return f ? &f->description : nullptr;
}

TextureId FontPage(FontId id) {
  const FontEntry* f = FindFont(id);
  return f ? f->page : 0;
}

int FontHeight(FontId id) {
  auto* d = GetFont(id);
  return d ? d->height : 0;
}

int FontGap(FontId id) {
  auto* d = GetFont(id);
  return d ? d->gap : 0;
}

void DrawText(FontId id, float x, float y, std::string_view cp1251, const TextOptions& o) {
  DrawCp1251(id, x, y, cp1251, o);
}

void DrawTextUtf8(FontId id, float x, float y, std::string_view utf8, const TextOptions& o) {
  DrawCp1251(id, x, y, common::Utf8ToCp1251(utf8), o);
}

// Walks the text by the same rules as DrawCp1251 and returns the widest line. It sums advances,
// not glyph rectangles, so an offset picture may reach past the result.
float TextWidth(FontId id, std::string_view text, float scale, float step) {
  const FontDescription* d = GetFont(id);
  if (!d) return 0;
  const Glyph& fallback = d->glyphs['?'];
  float widest = 0, pen = 0;
  bool any = false;
  auto end_line = [&] {
    // The spacing after a line's last glyph is not part of its width: two glyphs of advance 10
    // with gap 1 and step 0 bring the pen to 22, and the line counts 21. A line without glyphs is
    // passed over.
    if (any) widest = std::max(widest, pen - (d->gap + step));
    pen = 0;
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_line();
      continue;
    }
    const Glyph* g = &d->glyphs[c];
    if (!g->present) g = fallback.present ? &fallback : nullptr;
    if (!g) continue;
    pen += g->advance + d->gap + step;
    any = true;
  }
  // The last line has no break after it to close it.
  end_line();
  return widest * scale;
}

float TextWidthUtf8(FontId id, std::string_view utf8, float scale, float step) {
  return TextWidth(id, common::Utf8ToCp1251(utf8), scale, step);
}

}  // namespace core
