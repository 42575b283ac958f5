// SPDX-License-Identifier: GPL-3.0-or-later
// mf_check_glyphs CATALOGUE.mo FONT...: fails, naming each character and the text it is
// in, when a translation holds a character one of the fonts cannot draw. The fonts are
// bitmap fonts of code page 1251: a "MFFONT 1" description (.zfi, .ofi) or a sparkfuse
// glyph table (.nfa). A character outside the code page cannot be drawn by any of them.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/i18n.h"
#include "core/font.h"

namespace {

using HasGlyph = std::function<bool(unsigned char code)>;

constexpr std::size_t kNfaFirst = 32, kNfaEntry = 20, kNfaWidth = 16;
// The cell of a glyph the font lacks is only the two texels the game steps back.
constexpr unsigned char kNfaEmptyWidth = 2;

std::optional<HasGlyph> LoadFont(const std::filesystem::path& path, std::string& error) {
  auto bytes = common::ReadFile(path);
  if (!bytes) {
    error = "cannot be read";
    return std::nullopt;
  }
  if (path.extension() == ".nfa") {
    if (bytes->size() < 4 + kNfaEntry * (256 - kNfaFirst)) {
      error = "is shorter than a glyph table";
      return std::nullopt;
    }
    return [table = std::move(*bytes)](unsigned char code) {
      if (code < kNfaFirst) return false;
      auto width =
          static_cast<unsigned char>(table[4 + (code - kNfaFirst) * kNfaEntry + kNfaWidth]);
      return width > kNfaEmptyWidth;
    };
  }
  auto description = core::ParseFontDescription(*bytes, &error);
  if (!description) return std::nullopt;
  return [glyphs = description->glyphs](unsigned char code) {
    const core::Glyph& g = glyphs[code];
    return g.present && (g.w > 0 || g.advance > 0);
  };
}

// The source text an entry is reported by ("ctx\4text" as "ctx|text").
std::string Shown(std::string source) {
  for (char& c : source)
    if (c == '\4') c = '|';
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CATALOGUE.mo FONT...\n", argv[0]);
    return 2;
  }
  auto bytes = common::ReadFile(argv[1]);
  auto catalogue = bytes ? common::i18n::ParseMo(*bytes) : std::nullopt;
  if (!catalogue) {
    std::fprintf(stderr, "%s: not a readable catalogue\n", argv[1]);
    return 2;
  }
  // Sorted, so the report reads the same on every run.
  const std::map<std::string, std::string> entries(catalogue->entries.begin(),
                                                   catalogue->entries.end());
  int missing = 0;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    auto has_glyph = LoadFont(argv[i], error);
    if (!has_glyph) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      return 2;
    }
    std::set<std::string> reported;
    for (const auto& [source, translation] : entries) {
      for (std::size_t at = 0; at < translation.size();) {
        std::size_t end = at + 1;
        while (end < translation.size() && (translation[end] & 0xC0) == 0x80) ++end;
        std::string character = translation.substr(at, end - at);
        at = end;
        // Plural forms are kept apart by NUL; lines by '\n', which is no glyph.
        if (character == std::string(1, '\0') || character == "\n") continue;
        std::string code = common::Utf8ToCp1251(character);
        bool drawable = (code != "?" || character == "?") && (*has_glyph)(code[0]);
        if (drawable || !reported.insert(character).second) continue;
        std::fprintf(stderr, "%s: the font %s has no \"%s\" (first needed by \"%s\")\n", argv[1],
                     argv[i], character.c_str(), Shown(source).c_str());
        ++missing;
      }
    }
  }
  return missing ? 1 : 0;
}
