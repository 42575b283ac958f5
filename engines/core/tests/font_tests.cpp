// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap font description, measuring and drawing.
#include <gtest/gtest.h>

#include <fstream>

#include "common/cp1251.h"
#include "core/testing.h"
#include "test_util.h"

namespace {

using core_test::CoreTest;

// Follows a bitmap font from its description text to pixels on the screen. The parser is first fed
// strings, good and broken, with no drawing involved. A small font built in code, with widths
// chosen by hand, then lets widths and pixel positions be checked by plain arithmetic. The last
// tests load from files: one compares the ink of a drawn text with its measured width, the other
// checks how a broken description is refused.
TEST(FontDescription, ParsesTheFormat) {
  // The input mixes what a hand-edited file may hold: a UTF-8 byte order mark, CRLF line ends, a
  // comment and a blank line. None of them may upset the parse.
  auto d = core::ParseFontDescription(
      "\xEF\xBB\xBFMFFONT 1\r\n# comment\r\nheight 16\r\ngap -1\r\nbase 12\r\n"
      "glyph 65 1 2 3 4 5 -6 7\r\n\r\nglyph 255 0 0 0 0 0 0 4\r\n");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->height, 16);
  EXPECT_EQ(d->gap, -1);
  EXPECT_EQ(d->base, 12);
  // The numbers after the code are x, y, w, h, xoff, yoff and advance, so "65 1 2 3 4 5 -6 7" puts
  // 4 in h and -6 in yoff.
  const auto& a = d->glyphs['A'];
  EXPECT_TRUE(a.present);
  EXPECT_EQ(a.x, 1);
  EXPECT_EQ(a.h, 4);
  EXPECT_EQ(a.yoff, -6);
  EXPECT_EQ(a.advance, 7);
  EXPECT_TRUE(d->glyphs[255].present);
  EXPECT_FALSE(d->glyphs['B'].present);
}

TEST(FontDescription, RejectsBrokenFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty"},
      {"PNG\x89garbage", "line 1"},
      {"MFFONT 2\nheight 5\n", "line 1"},
      {"MFFONT 1\n", "no height"},
      {"MFFONT 1\nheight 0\n", "line 2"},
      {"MFFONT 1\nheight x\n", "line 2"},
      {"MFFONT 1\nheight 5\nglyph 65 1 2 3 4 5 6\n", "line 3"},
      {"MFFONT 1\nheight 5\nglyph 65 1 2 3 4 5 6 7 8\n", "line 3"},
      {"MFFONT 1\nheight 5\n\nglyph 31 0 0 1 1 0 0 1\n", "line 4"},
      {"MFFONT 1\nheight 5\nglyph 256 0 0 1 1 0 0 1\n", "line 3"},
      {"MFFONT 1\nheight 5\nglyph 65 0 0 -1 1 0 0 1\n", "line 3"},
      {"MFFONT 1\nheight 5\nglyph 65 0 0 99999999999 1 0 0 1\n", "line 3"},
      {"MFFONT 1\nheight 5\nkerning 1 2\n", "line 3"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(core::ParseFontDescription(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

// A tiny font: every glyph a solid block w x 10 on a white page, advance w + 1.
class TinyFontTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    page_ = core_test::MakeTexture(64, 16, [](int, int) { return 0xFFFFFFFFu; });
    core::FontDescription d;
    d.height = 12;
    d.gap = 1;
    auto add = [&](unsigned char code, int w) {
      // The glyphs share the page's top left corner, which works because the page is plain white.
      // 'A' with w 5 gets advance 6 and sits one pixel below the line's top.
      d.glyphs[code] = {true, 0, 0, w, 10, 0, 1, w + 1};
    };
    add('A', 5);
    add('?', 3);
    add(0xC6, 8);  // Ж
    add(0xE8, 4);  // и
    add(0xE2, 4);  // в
    add(' ', 0);
    font_ = core::CreateFont(d, page_, true);
  }
  core::TextureId page_ = 0;
  core::FontId font_ = 0;
};

TEST_F(TinyFontTest, WidthOfCyrillicTextInBothEncodings) {
  // Ж и в: advances 9 + 5 + 5, gaps between letters 2 x 1.
  EXPECT_EQ(core::TextWidthUtf8(font_, "Жив"), 9 + 5 + 5 + 2);
  EXPECT_EQ(core::TextWidth(font_, common::Utf8ToCp1251("Жив")), 21);
  // Letter step and scale.
  EXPECT_EQ(core::TextWidthUtf8(font_, "Жив", 1, 2), 21 + 2 * 2);
  // Scale multiplies gaps as well as advances: 2 x (19 + 2) = 42. The letter step above goes only
  // between letters, so three letters take it twice.
  EXPECT_EQ(core::TextWidthUtf8(font_, "Жив", 2), 42);
  // Characters without a glyph take '?' (advance 4).
  EXPECT_EQ(core::TextWidthUtf8(font_, "AЩ"), 6 + 1 + 4);
  // The widest line counts.
  EXPECT_EQ(core::TextWidthUtf8(font_, "A\r\nЖив\nA"), 21);
  // Without letters there is no gap to take off, so the width is 0 and not -1.
  EXPECT_EQ(core::TextWidthUtf8(font_, ""), 0);
}

TEST_F(TinyFontTest, DrawsGlyphsAtThePenInTheTextColour) {
  core::DrawTextUtf8(font_, 10, 20, "Жи\nA", {.color = core::Color::Rgb(0x00C0FF)});
  // Ж covers x 10..17, y 21..30; и starts at 10 + 9 + 1 = 20.
  EXPECT_EQ(Pixel(10, 21) & 0xFFFFFF, 0x00C0FFu);
  EXPECT_EQ(Pixel(17, 30) & 0xFFFFFF, 0x00C0FFu);
  // Ж is 8 wide, so 18 is the first column past it; columns 18 and 19 stay blank before и.
  EXPECT_EQ(Pixel(18, 25) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(10, 20) & 0xFFFFFF, 0u);  // yoff 1
  EXPECT_EQ(Pixel(20, 25) & 0xFFFFFF, 0x00C0FFu);
  EXPECT_EQ(Pixel(24, 25) & 0xFFFFFF, 0u);
  // The second line, 12 pixels lower, back at x.
  EXPECT_EQ(Pixel(10, 33) & 0xFFFFFF, 0x00C0FFu);
  // The second line starts at 20 + 12 = 32, and yoff makes it 33. 'A' is 5 x 10, so (14, 42) is
  // its last corner.
  EXPECT_EQ(Pixel(14, 42) & 0xFFFFFF, 0x00C0FFu);
}

TEST_F(CoreTest, GeneratedFontFromFilesMeasuresWhatItDraws) {
  const std::string dir = std::string(MF_CORE_TEST_DATA) + "/fonts/";
  auto font = core::LoadFontFiles(dir + "sans16.ofi", dir + "sans16.png");
  ASSERT_NE(font, 0u);
  const auto* d = core::GetFont(font);
  ASSERT_NE(d, nullptr);
  // The full code page 1251 range from the space on.
  for (int c : std::initializer_list<int>{' ', 'A', 'z', 0xC0, 0xFF, 0xA8, 0xB8})
    EXPECT_TRUE(d->glyphs[c].present) << c;
  const std::string text = "Привет, World";
  float width = core::TextWidthUtf8(font, text);
  std::string cp = common::Utf8ToCp1251(text);
  float sum = 0;
  // The unsigned type matters: Cyrillic codes lie above 127 and would index negatively as signed
  // chars. The sum adds a gap after the last letter too, which the check below takes off again.
  for (unsigned char c : cp) sum += d->glyphs[c].advance + d->gap;
  EXPECT_FLOAT_EQ(width, sum - d->gap);
  core::DrawTextUtf8(font, 20, 100, text);
  int w = 0, h = 0;
  auto px = core::ReadPixels(&w, &h);
  // The bounds start inside out, so if nothing is drawn max_x stays -1 and the lower limit on it
  // fails.
  int min_x = w, max_x = -1, min_y = h, max_y = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[y * w + x] & 0xFFFFFF) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
  // The ink lies within the measured box, give or take the outline and the overhang.
  EXPECT_GE(min_x, 18);
  EXPECT_LE(max_x, 20 + width + 3);
  EXPECT_GE(max_x, 20 + width - 4);
  EXPECT_GE(min_y, 100);
  EXPECT_LE(max_y, 100 + d->height + 2);
}

TEST_F(CoreTest, FontFromGarbledDescriptionIsRefusedWithAMessage) {
  core::testing::RunDir dir;
  std::ofstream("bad.ofi") << "MFFONT 1\nheight 12\nglyph 65 0 0\n";
  auto page = core_test::MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  testing::internal::CaptureStderr();
  EXPECT_EQ(core::LoadFont("BAD.OFI", page), 0u);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;
  EXPECT_TRUE(core::TextureExists(page));  // the caller's page stays the caller's
}

}  // namespace
