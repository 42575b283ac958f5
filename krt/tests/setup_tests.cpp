// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "krt/setup.h"
#include "setup_lines.h"

namespace {

using krt::testing::SplitCrLf;
using krt::testing::WithLine;

// Checks the conversion between TSettings and the text of the settings file, without touching the
// disk. SettingsText() produces the text, WithLine() or a cut damages it, and ParseSettings() must
// either give settings or refuse the whole text. The first test fixes the layout of the lines, on
// which the line numbers in the later cases rest.
TEST(Settings, DefaultFileHasEighteenCp1251Lines) {
  const std::string text = krt::SettingsText(krt::TSettings{});
  const std::vector<std::string> lines = SplitCrLf(text);
  ASSERT_EQ(lines.size(), 18u);
  // Checked apart, because SplitCrLf() drops the line ends.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // After the two heading lines, labels and values alternate: the values stand on the even lines
  // from 4 to 18, counted from 1.
  const std::vector<std::string> expected = {"_qorvin game_",
                                             "-Опции-",
                                             "Ширина:",
                                             "800",
                                             "Высота:",
                                             "600",
                                             "Цвета:",
                                             "32",
                                             "Полноэкранный режим:",
                                             "FALSE",
                                             "Вертикальная синхронизация:",
                                             "FALSE",
                                             "Громкость музыки:",
                                             "10",
                                             "Громкость звуков:",
                                             "10",
                                             "Режим разработчика:",
                                             "FALSE"};
  // The expected lines are UTF-8 in this source, while the file holds CP1251 bytes.
  for (std::size_t i = 0; i < 18; ++i)
    EXPECT_EQ(lines[i], common::Utf8ToCp1251(expected[i])) << "line " << i + 1;
  EXPECT_EQ(krt::ParseSettings(text), krt::TSettings{});
}

// Each value differs from its default, such as 1280 against 800 or 0 against 10. A field lost on
// the way would come back as its default and break the equality.
TEST(Settings, RoundTripKeepsEveryField) {
  krt::TSettings s;
  s.ScreenW = 1280;
  s.ScreenH = 1024;
  s.ColorDepth = 16;
  s.Fullscreen = true;
  s.VSync = true;
  s.MusicVolume = 3;
  s.SoundVolume = 0;
  s.DevMode = true;
  EXPECT_EQ(krt::ParseSettings(krt::SettingsText(s)), s);
}

// `line` counts from 1, as WithLine() does. `check` is null for refused values, so it may be
// called only when `accepted` is set.
struct LineCase {
  const char* name;
  int line;
  std::string value;
  bool accepted;
  // Checked when accepted.
  std::function<bool(const krt::TSettings&)> check;
};

TEST(Settings, ValueLines) {
  // Byte settings are reduced modulo 256: 288 - 256 gives 32, and -1 gives 255. Screen sizes are
  // refused when out of range instead: the width must be at least 1 and the height at least 10.
  // Blanks are tolerated around numbers but not around TRUE, where they make the value false.
  const std::vector<LineCase> cases = {
      {"only TRUE is true", 10, "true", true, [](auto& s) { return !s.Fullscreen; }},
      {"TRUE", 10, "TRUE", true, [](auto& s) { return s.Fullscreen; }},
      {"TRUE with a blank", 12, " TRUE", true, [](auto& s) { return !s.VSync; }},
      {"any other word is false", 18, "yes", true, [](auto& s) { return !s.DevMode; }},
      {"byte settings wrap", 8, "288", true, [](auto& s) { return s.ColorDepth == 32; }},
      {"negative wraps", 16, "-1", true, [](auto& s) { return s.SoundVolume == 255; }},
      {"blanks around a number", 4, " 1024 ", true, [](auto& s) { return s.ScreenW == 1024; }},
      {"label lines are not read", 3, "Width", true, [](auto& s) { return s.ScreenW == 800; }},
      {"letters in a number", 4, "8OO", false, nullptr},
      {"empty number line", 6, "", false, nullptr},
      {"fraction", 14, "2.5", false, nullptr},
      {"beyond 32 bits", 4, "99999999999", false, nullptr},
      {"marker in lower case", 1, "_QORVIN GAME_", false, nullptr},
      // A window of no width or of cells without size cannot be played.
      {"zero width", 4, "0", false, nullptr},
      {"negative width", 4, "-800", false, nullptr},
      {"zero height", 6, "0", false, nullptr},
      {"negative height", 6, "-600", false, nullptr},
      {"height with zero-sized cells", 6, "9", false, nullptr},
      {"smallest playable screen", 6, "10", true, [](auto& s) { return s.ScreenH == 10; }},
      {"one pixel wide", 4, "1", true, [](auto& s) { return s.ScreenW == 1; }},
      {"marker with a trailing blank", 1, "_qorvin game_ ", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = krt::ParseSettings(WithLine(c.line, c.value));
    // Fatal, because the check below dereferences the result. A mismatch therefore also ends the
    // loop, and the remaining cases do not run.
    ASSERT_EQ(parsed.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(c.check(*parsed));
    }
  }
}

TEST(Settings, ShortOrOddlyEndedFiles) {
  // Neither size is a default, so finding 1024 or 768 later proves that the number was read from
  // the text.
  const std::string full = krt::SettingsText(krt::TSettings{.ScreenW = 1024, .ScreenH = 768});
  // Every cut before the last line leaves the file foreign: its missing numbers would
  // otherwise give a zero-sized screen.
  std::size_t cut = 0;
  for (int line = 1; line < 18; ++line) {
    // Moves past the next line end, so each round keeps one line more. The last round keeps 17
    // lines, lacking only the developer mode value, and is still refused.
    cut = full.find("\r\n", cut) + 2;
    EXPECT_FALSE(krt::ParseSettings(full.substr(0, cut))) << "cut after line " << line;
  }
  EXPECT_FALSE(krt::ParseSettings(""));
  // The last line may lack its end, and LF alone ends a line too.
  auto noEnd = krt::ParseSettings(full.substr(0, full.size() - 2));
  ASSERT_TRUE(noEnd);
  EXPECT_EQ(noEnd->ScreenW, 1024);
  // Every CR is removed, which leaves LF as the only line end throughout the text.
  std::string lf;
  for (char ch : full)
    if (ch != '\r') lf += ch;
  auto lfOnly = krt::ParseSettings(lf);
  ASSERT_TRUE(lfOnly);
  EXPECT_EQ(lfOnly->ScreenH, 768);
}

}  // namespace
