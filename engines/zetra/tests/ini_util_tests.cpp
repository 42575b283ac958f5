// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document, number conversions, rounding and the point-in-rectangle test.
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "common/files.h"
#include "zetra_test.h"

namespace {

namespace fs = std::filesystem;
using namespace zetra;

// Checks the engine's INI calls against real files, then its number conversions, rounding and
// rectangle test. The INI calls take no document handle: they act on the one document the library
// holds, so each step depends on the loads and writes before it. The fixture gives each INI test a
// scratch folder and the loaded library; the utility tests load the library themselves.
class Ini : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(LoadZetraFile(ZETRA_SO));
    fs::create_directories("data/configs");
  }
  core::testing::RunDir dir_;
};

TEST_F(Ini, WrittenSavedAndReloadedUnderEitherSpellingOfTheName) {
  EXPECT_FALSE(INI_LoadFromFile("data\\configs\\option.ini"));
  EXPECT_STREQ(INI_ReadKeyStr("PLAYER", "NAME"), "");
  EXPECT_EQ(INI_ReadKeyInt("SCORE", "SCORE1VALUE"), 0);

  INI_WriteKeyStr("PLAYER", "NAME", "\xC8\xE2\xE0\xED");  // "Иван", code page 1251
  INI_WriteKeyStr("SOUND", "ENABLE", "true");
  INI_WriteKeyInt("SCORE", "SCORE1VALUE", -120);
  // Saved with backslashes and a capital O, then loaded again below with slashes and a small o, so
  // both spellings must reach one file.
  ASSERT_TRUE(INI_SaveToFile("data\\configs\\Option.ini"));
  EXPECT_TRUE(fs::exists("data/configs/Option.ini"));

  // One document at a time: loading another file replaces it.
  std::ofstream("data/configs/Events.ini") << "[EVENTS]\r\nCOUNT=3\r\n1=data\\levels\\1.txt\r\n";
  ASSERT_TRUE(INI_LoadFromFile("data/configs/Events.ini"));
  EXPECT_EQ(INI_ReadKeyInt("EVENTS", "COUNT"), 3);
  EXPECT_STREQ(INI_ReadKeyStr("EVENTS", "1"), "data\\levels\\1.txt");
  EXPECT_STREQ(INI_ReadKeyStr("PLAYER", "NAME"), "");

  ASSERT_TRUE(INI_LoadFromFile("data/configs/option.ini"));
  EXPECT_STREQ(INI_ReadKeyStr("player", "name"), "\xC8\xE2\xE0\xED");
  EXPECT_STREQ(INI_ReadKeyStr("SOUND", "ENABLE"), "true");
  EXPECT_EQ(INI_ReadKeyInt("SCORE", "SCORE1VALUE"), -120);
  EXPECT_EQ(U_StrToInt(INI_ReadKeyStr("SCORE", "SCORE1VALUE")), -120);
  EXPECT_EQ(INI_ReadKeyInt("EVENTS", "COUNT"), 0);
}

TEST_F(Ini, UnwritableOrGarbledFilesFailSafely) {
  INI_LoadFromFile("nothing.ini");
  INI_WriteKeyStr("A", "B", "c");
  // A failed save must not create the missing folders on its way.
  EXPECT_FALSE(INI_SaveToFile("no\\such\\folder\\x.ini"));
  EXPECT_FALSE(fs::exists("no"));

  std::string junk = "[\x01\xFF\r\n=\r\n[[[\r\nkey\x00=v\r\n\xC0\xC1=\xFF\r\n";
  junk.push_back('\0');
  ASSERT_TRUE(common::WriteFileAtomic("junk.ini", junk));
  // Whether the junk loads is left open; only the reads after it are held to empty text and 0.
  INI_LoadFromFile("junk.ini");
  EXPECT_STREQ(INI_ReadKeyStr("PLAYER", "NAME"), "");
  EXPECT_EQ(INI_ReadKeyInt("PLAYER", "NAME"), 0);
}

TEST(Utilities, RoundingHalvesToEven) {
  ASSERT_TRUE(LoadZetraFile(ZETRA_SO));
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Values past the int range clamp to
  // its ends, and NaN gives 0.
  const std::pair<float, int> cases[] = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {-0.5f, 0},
      {-1.5f, -2},
      {1.49f, 1},
      {3.7f, 4},
      {-3.7f, -4},
      {254.99f, 255},
      {1e20f, INT32_MAX},
      {-1e20f, INT32_MIN},
      {NAN, 0},
      {INFINITY, INT32_MAX},
  };
  for (auto [v, want] : cases) EXPECT_EQ(M_Round(v), want) << v;
}

TEST(Utilities, IntegersToAndFromDecimalText) {
  ASSERT_TRUE(LoadZetraFile(ZETRA_SO));
  // Spaces around the number are skipped, but anything else left over makes the whole text 0:
  // 12abc gives 0, not 12. Out-of-range values clamp, even those too long for 64 bits.
  const std::pair<const char*, int> from[] = {
      {"42", 42},
      {" -7 ", -7},
      {"+5", 5},
      {"0", 0},
      {"", 0},
      {"abc", 0},
      {"12abc", 0},
      {"-", 0},
      {"1 2", 0},
      {"2147483647", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN},
  };
  for (auto [text, want] : from) EXPECT_EQ(U_StrToInt(text), want) << '"' << text << '"';
  EXPECT_EQ(U_StrToInt(nullptr), 0);

  EXPECT_STREQ(U_IntToStr(0), "0");
  EXPECT_STREQ(U_IntToStr(INT32_MIN), "-2147483648");
  // A caller may hold a few returned texts at once.
  const char* a = U_IntToStr(17);
  const char* b = U_IntToStr(-3);
  EXPECT_STREQ(a, "17");
  EXPECT_STREQ(b, "-3");
}

TEST(Utilities, PointInRectangleIncludesTopLeftEdgesOnly) {
  ASSERT_TRUE(LoadZetraFile(ZETRA_SO));
  // Position, then size: x runs from 10 up to but not including 110, y from 20 up to 70, so 109.9,
  // 69.9 is inside and 110, 40 is not.
  const ZE_Rect r{10, 20, 100, 50};
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {{10, 20, true},   {50, 40, true},   {109.9f, 69.9f, true},
                        {110, 40, false}, {50, 70, false},  {9.9f, 40, false},
                        {50, 19, false},  {-50, -50, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Col_PointInAABB(c.x, c.y, &r), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(Col_PointInAABB(0, 0, nullptr));
}

}  // namespace
