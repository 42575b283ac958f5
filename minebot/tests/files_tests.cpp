// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the game on disk: the options, colours, events and scores files through
// the one INI document, the level files, the tile list and the level chain that reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "minebot/files.h"
#include "options_check.h"
#include "test_levels.h"

namespace minebot {
namespace {

using namespace minebot::testing;

using Settings = common::testing::InScratchDir;

// The same text goes into both ENABLE and FULLSCR, so one case checks both flags. The name is
// checked too: with the file not found both flags would also read as off, and the five "off" cases
// would pass for the wrong reason.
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
  ExpectOptionsOnDisk("", false, false);
}

TEST_F(Settings, OptionsAreWrittenToTheFileTheyWereReadFromKeepingOtherKeys) {
  // Read as "option.ini", written as "Option.ini": one file whatever its letter case.
  for (const char* existing : {"data/configs/option.ini", "data/configs/Option.ini"}) {
    // Where file names are case-sensitive, the file of the first pass would stay beside the second
    // spelling and the count below would be 2.
    std::filesystem::remove_all("data");
    // The comment line and the EXTRA section have no counterpart in Options, so they survive only
    // if the write edits the existing text instead of building a new file.
    Write(existing, "; set by the installer\n[PLAYER]\nNAME=old\n[EXTRA]\nKEY=kept\n");
    common::IniDocument ini;
    Options o;
    o.playerName = "Робот";
    o.soundOn = true;
    ASSERT_TRUE(WriteOptions(ini, o));
    int files = 0;
    // The iterator gives names as they are stored on disk, so both a second file and a changed
    // spelling are caught.
    for (auto& e : std::filesystem::directory_iterator("data/configs")) {
      ++files;
      EXPECT_EQ(e.path().generic_string(), existing);
    }
    EXPECT_EQ(files, 1);
    std::string text = Read(existing);
    // The name is UTF-8 in memory and one byte per letter on disk: the five letters of "Робот"
    // become these five bytes.
    EXPECT_NE(text.find("NAME=\xD0\xEE\xE1\xEE\xF2"), std::string::npos);  // code page 1251
    EXPECT_NE(text.find("KEY=kept"), std::string::npos);
    EXPECT_NE(text.find("; set by the installer"), std::string::npos);
    ExpectOptionsOnDisk("Робот", true, false);
  }
}

TEST_F(Settings, FailedWriteLeavesTheOldFile) {
  Write("data/configs/Scores.ini", "[SCORE]\nSCORE1NAME=A\nSCORE1VALUE=5\n");
  ScoreTable t;
  t[0] = {"B", 9};
  // This setting lives outside the test's own objects, so it is put back right after the failing
  // write; left on, it would reach later writes in the same process.
  common::SetWriteFailureAfterForTesting(3);
  common::IniDocument ini;
  std::string error;
  EXPECT_FALSE(WriteScores(ini, t, &error));
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_FALSE(error.empty());
  // Comparing the whole text rules out a file that was cut short or half replaced before the
  // failure.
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
  // The same document has already read the missing file, so finding the new values here shows that
  // a read goes back to the disk.
  ScoreTable t = ReadScores(ini);
  EXPECT_EQ(t[0], (tScore{"Иван", 120}));
  // "12ab" gives 0, not 12: trailing letters spoil the whole number, while the name of that entry
  // is kept.
  EXPECT_EQ(t[1], (tScore{"x", 0}));
  // Name and value fall back separately: a missing name reads as empty and the negative value
  // beside it still counts.
  EXPECT_EQ(t[2], (tScore{"", -7}));

  InsertScore(t, "Пётр", 200);
  ASSERT_TRUE(WriteScores(ini, t));
  EXPECT_EQ(ReadScores(ini), t);
}

TEST_F(Settings, ColoursAndEventsFromTheirFiles) {
  Write("data/configs/Colors.ini",
        "[GUICOLOR]\nCOLOR=8947848\nBORDER=0\nDISABLED=5592405\nFOCUSED=15658734\n"
        "MOUSEIN=12303291\nPRESSED=16777215\n");
  Write("data/configs/Events.ini", "[EVENTS]\nCOUNT=258\n1=data\\levels\\a.txt\n");
  common::IniDocument ini;
  // The file holds decimal numbers: 8947848 is 0x888888 and 5592405 is 0x555555. The fields follow
  // the order of the keys as written above.
  EXPECT_EQ(ReadColours(ini), (GuiColours{0x888888, 0, 0x555555, 0xEEEEEE, 0xBBBBBB, 0xFFFFFF}));
  // The count keeps its low 8 bits: 258 = 256 + 2 reads as 2.
  EXPECT_EQ(ReadEventCount(ini), 2);
  EXPECT_EQ(LevelPath(ini, 1), "data\\levels\\a.txt");
  // Event 2 lies within the count but has no key, which gives an empty path.
  EXPECT_EQ(LevelPath(ini, 2), "");
}

using LevelFiles = common::testing::InScratchDir;

TEST_F(LevelFiles, MissingFileIsAnErrorNamingThePath) {
  TField f;
  LoadResult r = LoadLevel(f, "data\\levels\\none.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("none.txt"), std::string::npos);
}

TEST_F(LevelFiles, WindowsPathReachesTheFileInAnyCase) {
  // Folder names, file name and extension all differ in case from the path asked for, and that
  // path uses backslashes, so both differences must be resolved to open the file.
  Write("Data/Levels/One.TXT", LevelText({"PE"}, 0, 0, 10));
  TField f;
  EXPECT_TRUE(LoadLevel(f, "data\\levels\\one.txt").ok);
}

TEST_F(LevelFiles, MissingTileListIsAnError) {
  TileList list;
  EXPECT_FALSE(ReadTileList(kTileListPath, list).ok);
}

// The message box is all the player sees of a damaged list: like a damaged level, it
// names the file.
TEST_F(LevelFiles, DamagedTileListIsAnErrorNamingThePath) {
  for (std::string text : {std::string(), std::string("x"), TileListText(3, 3)}) {
    Write("data/sprites/map_sprites.txt", text);
    TileList list;
    LoadResult r = ReadTileList(kTileListPath, list);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_NE(r.message.find("map_sprites.txt"), std::string::npos) << r.message;
  }
}

using CampaignFiles = common::testing::InScratchDir;

TEST_F(CampaignFiles, StartLevelPlacesTheRobotAtTheMiddleOrSaysWhyNot) {
  // Three ways an event can turn out: 1 names a file that exists, 2 names one that doesn't, and 3
  // is counted but has no entry.
  Write("data/configs/Events.ini",
        "[EVENTS]\nCOUNT=3\n1=data\\levels\\L1.txt\n2=data\\levels\\missing.txt\n");
  Write("data/levels/l1.txt", LevelText({"...", "..E", "P.."}, 1, 0, 30));
  common::IniDocument ini;
  Campaign c;
  TField f;
  StartCampaign(c, 3);
  // In the 1024 by 768 window the middle is (512, 384). The robot's cell spans 512 to 576 across
  // and 320 to 384 down, so its bottom-left corner sits on the middle.
  ASSERT_TRUE(StartLevel(c, f, ini).ok);
  // Top-left corner of the robot's cell: (originX + 64 x, originY - 64 (y + 1)).
  EXPECT_EQ(f.originX + kCellSize * f.robotX, 512);
  EXPECT_EQ(f.originY - kCellSize * (f.robotY + 1), 320);

  // Centring gives 512 less a multiple of 64, which can never be 7, so a 7 that survives the
  // reload proves the origin was left alone.
  f.originX = 7;
  ASSERT_TRUE(StartLevel(c, f, ini, /*keepOrigin=*/true).ok);
  EXPECT_EQ(f.originX, 7);

  // Setting the number directly reaches the later events without winning the first level.
  c.eventNumber = 2;
  LoadResult r = StartLevel(c, f, ini);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("missing.txt"), std::string::npos);
  c.eventNumber = 3;
  EXPECT_FALSE(StartLevel(c, f, ini).ok);
  EXPECT_EQ(f.gridWidth, 3);  // the last good level stays
}

}  // namespace
}  // namespace minebot
