// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "minebot/settings.h"

namespace minebot {
namespace {

using Settings = common::testing::InScratchDir;

TEST_F(Settings, SoundAndFullScreenAreOnOnlyForExactlyTrue) {
  struct Case {
    const char* value;
    bool on;
  };
  for (Case c : {Case{"true", true}, Case{"True", false}, Case{"TRUE", false}, Case{"1", false},
                 Case{"", false}, Case{"false", false}}) {
    Write("data/configs/option.ini", std::string("[PLAYER]\nNAME=Bot\n[SOUND]\nENABLE=") + c.value +
                                         "\n[RES]\nFULLSCR=" + c.value + "\n");
    common::IniDocument ini;
    Options o = ReadOptions(ini);
    EXPECT_EQ(o.soundOn, c.on) << c.value;
    EXPECT_EQ(o.fullScreen, c.on) << c.value;
    EXPECT_EQ(o.playerName, "Bot");
  }
}

TEST_F(Settings, MissingOptionsFileMeansSilentWindowAndNoName) {
  common::IniDocument ini;
  Options o = ReadOptions(ini);
  EXPECT_EQ(o.playerName, "");
  EXPECT_FALSE(o.soundOn);
  EXPECT_FALSE(o.fullScreen);
}

TEST_F(Settings, OptionsAreWrittenToTheFileTheyWereReadFromKeepingOtherKeys) {
  // Read as "option.ini", written as "Option.ini": one file whatever its letter case.
  for (const char* existing : {"data/configs/option.ini", "data/configs/Option.ini"}) {
    std::filesystem::remove_all("data");
    Write(existing, "; set by the installer\n[PLAYER]\nNAME=old\n[EXTRA]\nKEY=kept\n");
    common::IniDocument ini;
    Options o;
    o.playerName = "Робот";
    o.soundOn = true;
    ASSERT_TRUE(WriteOptions(ini, o));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator("data/configs")) {
      ++files;
      EXPECT_EQ(e.path().generic_string(), existing);
    }
    EXPECT_EQ(files, 1);
    std::string text = Read(existing);
    EXPECT_NE(text.find("NAME=\xD0\xEE\xE1\xEE\xF2"), std::string::npos);  // code page 1251
    EXPECT_NE(text.find("KEY=kept"), std::string::npos);
    EXPECT_NE(text.find("; set by the installer"), std::string::npos);
    Options back = ReadOptions(ini);
    EXPECT_EQ(back.playerName, "Робот");
    EXPECT_TRUE(back.soundOn);
    EXPECT_FALSE(back.fullScreen);
  }
}

TEST_F(Settings, FailedWriteLeavesTheOldFile) {
  Write("data/configs/Scores.ini", "[SCORE]\nSCORE1NAME=A\nSCORE1VALUE=5\n");
  ScoreTable t;
  t[0] = {"B", 9};
  common::SetWriteFailureAfterForTesting(3);
  common::IniDocument ini;
  std::string error;
  EXPECT_FALSE(WriteScores(ini, t, &error));
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read("data/configs/Scores.ini"), "[SCORE]\nSCORE1NAME=A\nSCORE1VALUE=5\n");
  // Without its folder the write fails too, and says so.
  std::filesystem::remove_all("data");
  EXPECT_FALSE(WriteScores(ini, t, &error));
}

TEST_F(Settings, ScoresRoundTripAndMissingOrGarbledEntriesReadAsEmpty) {
  common::IniDocument ini;
  ScoreTable empty = ReadScores(ini);
  for (const tScore& s : empty) EXPECT_EQ(s, tScore{});

  Write("data/configs/Scores.ini",
        "[SCORE]\nSCORE1NAME=\xC8\xE2\xE0\xED\nSCORE1VALUE=120\nSCORE2NAME=x\nSCORE2VALUE=12ab\n"
        "SCORE3VALUE=-7\n");
  ScoreTable t = ReadScores(ini);
  EXPECT_EQ(t[0], (tScore{"Иван", 120}));
  EXPECT_EQ(t[1], (tScore{"x", 0}));
  EXPECT_EQ(t[2], (tScore{"", -7}));

  InsertScore(t, "Пётр", 200);
  ASSERT_TRUE(WriteScores(ini, t));
  EXPECT_EQ(ReadScores(ini), t);
}

ScoreTable Table(std::initializer_list<int> values) {
  ScoreTable t;
  int i = 0;
  for (int v : values) {
    t[static_cast<std::size_t>(i)] = {"p" + std::to_string(i + 1), v};
    ++i;
  }
  return t;
}

TEST(InsertScore, PlacesTiesAboveAndDropsTheLast) {
  ScoreTable t = Table({90, 80, 70, 60, 50, 40, 30, 20});
  InsertScore(t, "new", 70);
  EXPECT_EQ(t[2], (tScore{"new", 70}));
  EXPECT_EQ(t[3], (tScore{"p3", 70}));
  EXPECT_EQ(t[7], (tScore{"p7", 30}));

  ScoreTable before = t;
  InsertScore(t, "low", 10);
  EXPECT_EQ(t, before);

  InsertScore(t, "top", 1000);
  EXPECT_EQ(t[0].name, "top");
  EXPECT_EQ(t[1].name, "p1");

  // An empty table (all 0) takes a result of 0 at the top, and a negative one nowhere.
  ScoreTable z;
  InsertScore(z, "neg", -1);
  EXPECT_EQ(z, ScoreTable{});
  InsertScore(z, "zero", 0);
  EXPECT_EQ(z[0].name, "zero");
}

TEST_F(Settings, ColoursAndEventsFromTheirFiles) {
  Write("data/configs/Colors.ini",
        "[GUICOLOR]\nCOLOR=8947848\nBORDER=0\nDISABLED=5592405\nFOCUSED=15658734\n"
        "MOUSEIN=12303291\nPRESSED=16777215\n");
  Write("data/configs/Events.ini", "[EVENTS]\nCOUNT=258\n1=data\\levels\\a.txt\n");
  common::IniDocument ini;
  EXPECT_EQ(ReadColours(ini), (GuiColours{0x888888, 0, 0x555555, 0xEEEEEE, 0xBBBBBB, 0xFFFFFF}));
  EXPECT_EQ(ReadEventCount(ini), 2);
  EXPECT_EQ(LevelPath(ini, 1), "data\\levels\\a.txt");
  EXPECT_EQ(LevelPath(ini, 2), "");
}

}  // namespace
}  // namespace minebot
