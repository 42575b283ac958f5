// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/files.h"
#include "common/scratch_dir.h"

namespace {

std::string Catalogue(const std::string& translation) {
  return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
         "msgid \"Score:\"\nmsgstr \"" +
         translation + "\"\n";
}

// A code page 1251 font holding the space, 'S', 'A' and 'Д' (0xC4).
const char kDescription[] =
    "MFFONT 1\nheight 20\ngap 0\nbase 15\n"
    "glyph 32 0 0 0 0 0 0 6\nglyph 83 0 0 10 14 0 2 11\nglyph 65 10 0 10 14 0 2 11\n"
    "glyph 196 20 0 10 14 0 2 11\nglyph 63 30 0 10 14 0 2 11\n";

// A sparkfuse glyph table in which only 'S' and 'Д' are drawn.
std::string Table() {
  std::string table(4 + 20 * 224, '\0');
  for (int code = 32; code < 256; ++code) table[4 + (code - 32) * 20 + 16] = 2;
  table[4 + ('S' - 32) * 20 + 16] = 12;
  table[4 + (0xC4 - 32) * 20 + 16] = 12;
  return table;
}

class CheckGlyphs : public common::testing::InScratchDir {
 protected:
  int Check(const std::string& translation, const char* font) {
    Write("ru.po", Catalogue(translation));
    std::string compile = std::string(MF_MSGFMT) + " -o ru.mo ru.po";
    EXPECT_EQ(std::system(compile.c_str()), 0);
    std::string check = std::string(MF_CHECK_GLYPHS) + " ru.mo " + font + " 2>/dev/null";
    int status = std::system(check.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(CheckGlyphs, FailsOnACharacterTheFontOrTheCodePageLacks) {
  Write("font.zfi", kDescription);
  Write("font.nfa", Table());
  Write("short.nfa", "\x14");
  struct Case {
    const char* translation;
    const char* font;
    int status;
  };
  const Case cases[] = {
      {"SA Д?\\nД", "font.zfi", 0},  // lines and the question mark itself are fine
      {"SД", "font.nfa", 0},        {"SAB", "font.zfi", 1},  // 'B' has no glyph
      {"Счёт", "font.zfi", 1},                               // Cyrillic the font lacks
      {"S ✓", "font.zfi", 1},  // outside code page 1251, shown as '?' otherwise
      {"SA", "font.nfa", 1},   // an empty cell
      {"S", "short.nfa", 2},   // a damaged font is an error, not a pass
      {"S", "missing.zfi", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.translation, c.font), c.status) << c.translation << " " << c.font;
}

}  // namespace
