#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/ini.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/scratch_dir.h"

namespace fs = std::filesystem;
using namespace common;

namespace {

using InTempDir = common::testing::InScratchDir;

using Paths = InTempDir;

TEST_F(Paths, ReadsAndWritesReachTheExistingFileInAnyCase) {
  InTempDir::Write("data/configs/option.ini", "x");
  EXPECT_EQ(ResolveRead("data\\configs\\Option.ini"), fs::path("data/configs/option.ini"));
  EXPECT_EQ(ResolveWrite("DATA\\Configs\\OPTION.INI"), fs::path("data/configs/option.ini"));
  EXPECT_EQ(ResolveRead("data/configs/option.ini"), fs::path("data/configs/option.ini"));
}

TEST_F(Paths, MissingComponentsKeepTheNameAsGiven) {
  InTempDir::Write("Data/x.txt", "x");
  EXPECT_EQ(ResolveWrite("data\\Maps\\Maps.TXT"), fs::path("Data/Maps/Maps.TXT"));
  EXPECT_EQ(ResolveWrite("new.ini"), fs::path("new.ini"));
  EXPECT_EQ(ResolveIn(dir_, "DATA\\X.TXT"), dir_ / "Data/x.txt");
}

TEST_F(Paths, CyrillicNamesMatchIgnoringCase) {
  InTempDir::Write("карты/Уровень.map", "x");
  EXPECT_EQ(ResolveRead("КАРТЫ\\уровень.MAP"), fs::path("карты/Уровень.map"));
  EXPECT_TRUE(SameNameIgnoringCase("Ёлка", "ёЛКА"));
  EXPECT_FALSE(SameNameIgnoringCase("a.txt", "a.txt2"));
}

using Files = InTempDir;

TEST_F(Files, AtomicWriteReplacesWholeAndAnInterruptedOneLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomic("rec.txt", "old contents\r\n", &error)) << error;
  EXPECT_EQ(*ReadFile("rec.txt"), "old contents\r\n");

  SetWriteFailureAfterForTesting(3);
  EXPECT_FALSE(WriteFileAtomic("rec.txt", "new contents that never land", &error));
  SetWriteFailureAfterForTesting(-1);
  EXPECT_EQ(*ReadFile("rec.txt"), "old contents\r\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  EXPECT_FALSE(WriteFileAtomic("no/such/dir/file.txt", "x", &error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos);
  EXPECT_FALSE(ReadFile("missing.txt").has_value());
  fs::create_directory("folder");
  EXPECT_FALSE(ReadFile("folder").has_value());
}

TEST(Cp1251, RoundTripsEveryCharacterOfTheCodePage) {
  std::string all;
  for (int c = 1; c < 256; ++c)
    if (c != 0x98) all.push_back(static_cast<char>(c));  // 0x98 is unassigned
  std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  EXPECT_EQ(Cp1251ToUtf8("\xCC\xF0\xE0\xEA\xEE\xE4\xE5\xE8"), "Мракодеи");
  EXPECT_EQ(Utf8ToCp1251("Ёж №5"), "\xA8\xE6 \xB9" "5");
  EXPECT_EQ(Utf8ToCp1251("日本"), "??");
  EXPECT_EQ(Utf8Length("Иван I"), 6u);
  EXPECT_EQ(Utf8Prefix("Анонимный", 3), "Ано");
}

TEST(Ini, ReadsCaseInsensitivelyWithWindowsDefaults) {
  IniDocument ini;
  ini.Parse("; settings\r\n[Options]\r\nSound = True\r\nVolume=75\r\nName=\"Bob\"\r\n"
            "[Other]\nvolume=3\n");
  EXPECT_EQ(ini.ReadString("options", "SOUND"), "True");
  EXPECT_EQ(ini.ReadInt("OPTIONS", "volume"), 75);
  EXPECT_EQ(ini.ReadInt("Other", "Volume"), 3);
  EXPECT_EQ(ini.ReadString("Options", "name"), "Bob");
  EXPECT_EQ(ini.ReadString("Options", "missing"), "");
  EXPECT_EQ(ini.ReadInt("Options", "Sound"), 0);  // not a number
  EXPECT_EQ(ini.ReadInt("Nowhere", "x"), 0);
}

TEST(Ini, RewriteKeepsUnknownKeysCommentsAndOrder) {
  IniDocument ini;
  ini.Parse("[A]\r\nkeep1=1\r\n; note\r\nx=old\r\nkeep2=2\r\n\r\n[B]\r\nother=z\r\n");
  ini.WriteString("a", "X", "new");
  ini.WriteInt("A", "added", 7);
  ini.WriteString("C", "k", "v");
  EXPECT_EQ(ini.Serialize(),
            "[A]\r\nkeep1=1\r\n; note\r\nx=new\r\nkeep2=2\r\nadded=7\r\n\r\n[B]\r\nother=z\r\n"
            "\r\n[C]\r\nk=v\r\n");
}

TEST(Random, IsPortableAndCoversItsRange) {
  Rng a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
  // The sequence is part of the games' reproducibility: pin its start.
  Rng pinned(1);
  EXPECT_EQ(pinned.Next(), 3380776849u);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    int r = a.Below(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(a.Below(0), 0);
  RandSeed(5);
  int first = Random(1000);
  RandSeed(5);
  EXPECT_EQ(Random(1000), first);
}

}  // namespace
