// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/i18n.h"
#include "common/ini.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/rounding.h"
#include "common/scoped_environment.h"
#include "common/scratch_dir.h"
#include "common/shared_library.h"

namespace fs = std::filesystem;
using namespace common;

namespace {

using InTempDir = common::testing::InScratchDir;

using Paths = InTempDir;

// The file exists in lower case only, so a lookup must try each component against what is on disk
// and return the disk's spelling with forward slashes. Writing resolves the same way: otherwise a
// save to "OPTION.INI" would make a second file beside the first.
TEST_F(Paths, ReadsAndWritesReachTheExistingFileInAnyCase) {
  InTempDir::Write("data/configs/option.ini", "x");
  EXPECT_EQ(ResolveRead("data\\configs\\Option.ini"), fs::path("data/configs/option.ini"));
  EXPECT_EQ(ResolveWrite("DATA\\Configs\\OPTION.INI"), fs::path("data/configs/option.ini"));
  EXPECT_EQ(ResolveRead("data/configs/option.ini"), fs::path("data/configs/option.ini"));
}

// "Data" exists and lends its spelling to "data". "Maps" does not, so it and what follows stay as
// the caller wrote them.
TEST_F(Paths, MissingComponentsKeepTheNameAsGiven) {
  InTempDir::Write("Data/x.txt", "x");
  EXPECT_EQ(ResolveWrite("data\\Maps\\Maps.TXT"), fs::path("Data/Maps/Maps.TXT"));
  EXPECT_EQ(ResolveWrite("new.ini"), fs::path("new.ini"));
  EXPECT_EQ(ResolveIn(dir_, "DATA\\X.TXT"), dir_ / "Data/x.txt");
}

// Comparing bytes or folding ASCII alone is not enough here. Ё needs care of its own: it is U+0401
// and ё is U+0451, 0x50 apart, while А to Я lie 0x20 from their small letters.
TEST_F(Paths, CyrillicNamesMatchIgnoringCase) {
  InTempDir::Write("карты/Уровень.map", "x");
  EXPECT_EQ(ResolveRead("КАРТЫ\\уровень.MAP"), fs::path("карты/Уровень.map"));
  EXPECT_TRUE(SameNameIgnoringCase("Ёлка", "ёЛКА"));
  // One name being the start of the other is no match.
  EXPECT_FALSE(SameNameIgnoringCase("a.txt", "a.txt2"));
}

using Files = InTempDir;

TEST_F(Files, AtomicWriteReplacesWholeAndAnInterruptedOneLeavesTheOldFile) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomic("rec.txt", "old contents\r\n", &error)) << error;
  EXPECT_EQ(*ReadFile("rec.txt"), "old contents\r\n");

  // The hook makes the next write fail part way and stays set until -1 clears it. TearDown clears
  // it too, so a test that ends early does not spoil the next one.
  SetWriteFailureAfterForTesting(3);
  EXPECT_FALSE(WriteFileAtomic("rec.txt", "new contents that never land", &error));
  SetWriteFailureAfterForTesting(-1);
  EXPECT_EQ(*ReadFile("rec.txt"), "old contents\r\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  // A missing parent folder is not made here: the write fails, and the message has to name the
  // path.
  EXPECT_FALSE(WriteFileAtomic("no/such/dir/file.txt", "x", &error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos);
  EXPECT_FALSE(ReadFile("missing.txt").has_value());
  // On Linux a folder can be opened for reading and only the read itself fails, so the result must
  // be no value rather than an empty string.
  fs::create_directory("folder");
  EXPECT_FALSE(ReadFile("folder").has_value());
}

TEST_F(Files, ASaveRemovesTheTemporaryFilesOfKilledWritersOnly) {
  // A writer that is gone (a child that has ended) and one that still runs.
  auto child = [](bool stay) {
    // The child must never return into the test: it would go on running it, and TearDown would
    // remove the scratch folder under the parent.
    pid_t pid = ::fork();
    if (pid == 0) {
      if (stay) ::pause();
      ::_exit(0);
    }
    return pid;
  };
  // The child has to be waited for first: until then it is a zombie whose process number still
  // counts as in use, and its file would look like that of a live writer.
  const pid_t gone = child(false);
  ::waitpid(gone, nullptr, 0);
  const pid_t running = child(true);
  // A temporary file is named after its target, then ".tmp", then the process number of its
  // writer. The number alone tells whether the writer still runs.
  const std::string dead_tmp = "rec.txt.tmp" + std::to_string(gone);
  const std::string live_tmp = "rec.txt.tmp" + std::to_string(running);
  for (const std::string& name : {dead_tmp, live_tmp, std::string("rec.txt.tmpx1"),
                                  std::string("other.txt.tmp") + std::to_string(gone)})
    InTempDir::Write(name, "half a file");

  ASSERT_TRUE(WriteFileAtomic("rec.txt", "whole"));
  EXPECT_FALSE(fs::exists(dead_tmp));
  // A live writer may yet rename its file onto the target, so deleting it would break that other
  // save.
  EXPECT_TRUE(fs::exists(live_tmp));
  // "x1" is not a process number, so the file is not taken for a temporary one.
  EXPECT_TRUE(fs::exists("rec.txt.tmpx1"));
  // The writer is dead, but the file belongs to another target; a save clears up for its own
  // target alone.
  EXPECT_TRUE(fs::exists("other.txt.tmp" + std::to_string(gone)));
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
}

TEST_F(Files, ALoadTellsMissingFromUnreadableAndNeverWaitsOnAPipe) {
  // The length is given because the text holds a zero byte; without it the string would end after
  // "a". The bytes, line ending included, must come back unchanged.
  InTempDir::Write("rec.txt", std::string("a\0b\r\n", 5));
  InTempDir::Write("empty.txt", "");
  fs::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  using S = FileLoad::Status;
  struct Case {
    const char* path;
    S status;
    std::string bytes;
  } cases[] = {
      {"rec.txt", S::kLoaded, std::string("a\0b\r\n", 5)},
      {"empty.txt", S::kLoaded, ""},
      {"missing.txt", S::kMissing, ""},
      {"rec.txt/inside", S::kMissing, ""},  // a file where a folder should be
      {"folder", S::kUnreadable, ""},
      {"pipe", S::kUnreadable, ""},  // nobody writes: a plain open would wait
  };
  // Missing means that nothing is there under the path; unreadable means that something is, but
  // not a file to read. A caller can thus tell a file never written from one it failed to get.
  for (const Case& c : cases) {
    FileLoad load = LoadFile(c.path);
    EXPECT_EQ(load.status, c.status) << c.path;
    EXPECT_EQ(load.loaded(), c.status == S::kLoaded) << c.path;
    EXPECT_EQ(load.bytes, c.bytes) << c.path;
    // The reason is empty exactly when the load succeeded, so a missing file has one as well.
    EXPECT_EQ(load.reason.empty(), load.loaded()) << c.path;
    // ReadFile has a value in just the same cases; for the empty file that value is an empty
    // string.
    EXPECT_EQ(ReadFile(c.path).has_value(), load.loaded()) << c.path;
  }
}

// Converting a double outside the range of the integer type is undefined in C++, so values too
// large stop at the nearest limit and NaN gives 0.
TEST(Rounding, HalvesGoToEvenAndNothingOverflows) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // A tie goes to the even neighbour: 1.5 and 2.5 both give 2. The last case is a tie whose even
  // neighbour is 2147483648, one above INT32_MAX, so it must stop at the limit.
  const std::pair<double, std::int32_t> cases[] = {
      {0.5, 0},          {1.5, 2},           {2.5, 2},          {-0.5, 0},
      {-1.5, -2},        {-2.5, -2},         {2.51, 3},         {44.49, 44},
      {-89.6, -90},      {254.99, 255},      {1e20, INT32_MAX}, {-1e20, INT32_MIN},
      {kInf, INT32_MAX}, {-kInf, INT32_MIN}, {kNaN, 0},         {2147483647.5, INT32_MAX},
  };
  for (auto [v, want] : cases) EXPECT_EQ(RoundHalfEven(v), want) << v;
}

TEST(SharedLibrary, EveryMissingFunctionIsNamedAndNothingStaysBound) {
  const char* const present[] = {"cos", "sin"};
  std::vector<void*> found;
  std::string error;
  // The pointers come back in the order of the names, so found[0] is "cos".
  void* lib = OpenSharedLibrary("libm.so.6", present, &found, &error);
  ASSERT_NE(lib, nullptr) << error;
  EXPECT_NE(found[0], nullptr);
  EXPECT_NE(found[1], nullptr);
  CloseSharedLibrary(lib);

  // The names that exist stand between those that do not: the search must go on past the first
  // failure to list both in one message.
  const char* const some_missing[] = {"cos", "no_such_one", "sin", "nor_this"};
  EXPECT_EQ(OpenSharedLibrary("libm.so.6", some_missing, &found, &error), nullptr);
  EXPECT_EQ(error, "libm.so.6 has no function no_such_one, nor_this");
  // "cos" and "sin" were there, yet their places are null too, so no pointer into a library given
  // up is left. The list also grows from the two entries of the first call to four.
  EXPECT_EQ(found, std::vector<void*>(4, nullptr));

  EXPECT_EQ(OpenSharedLibrary("./libnothing.so", present, &found, &error), nullptr);
  EXPECT_NE(error.find("cannot load ./libnothing.so"), std::string::npos) << error;
}

using SharedLibraryFile = InTempDir;

// A copy cut short would be mapped past its end, and the first touch of that part would
// kill the program: it is refused with its reason instead, and a whole copy still loads.
TEST_F(SharedLibraryFile, ALibraryCutShortIsRefusedNotMapped) {
  const char* const names[] = {"cos"};
  std::vector<void*> found;
  std::string error;
  void* libm = OpenSharedLibrary("libm.so.6", names, &found, &error);
  ASSERT_NE(libm, nullptr) << error;
  Dl_info info{};
  // dladdr tells which file holds the function just found, so the test need not know where the
  // system keeps libm. The name belongs to the loader, so the file is read before the library is
  // closed.
  ASSERT_NE(dladdr(found[0], &info), 0);
  const std::string bytes = *ReadFile(info.dli_fname);
  CloseSharedLibrary(libm);

  InTempDir::Write("libwhole.so", bytes);
  // Both cuts leave the start of the file intact, so looking at the first bytes alone would not
  // reveal them. The sizes the headers speak of have to be compared with the size of the file.
  InTempDir::Write("libhalf.so", bytes.substr(0, bytes.size() / 2));
  InTempDir::Write("libheader.so", bytes.substr(0, 100));
  // The slash in "./" makes the loader take the path as it stands instead of searching the
  // system's library folders.
  for (const char* cut : {"./libhalf.so", "./libheader.so"}) {
    EXPECT_EQ(OpenSharedLibrary(cut, names, &found, &error), nullptr) << cut;
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
  }
  void* whole = OpenSharedLibrary("./libwhole.so", names, &found, &error);
  EXPECT_NE(whole, nullptr) << error;
  CloseSharedLibrary(whole);
}

// An installed program: its working folder holds the shipped data, read-only, and the
// launcher names its per-user folder.
class PerUser : public InTempDir {
 protected:
  // The base class goes first, as it makes dir_ and enters it. The files are written before the
  // working directory moves to "game"; from then on relative names mean the shipped data. The
  // per-user folder is not made here, so a test's first write has to create it.
  void SetUp() override {
    InTempDir::SetUp();
    Write("game/data/configs/option.ini", "shipped");
    Write("game/top.txt", "shipped top");
    fs::current_path("game");
    Set("MF_USER_DATA", "collection/game");
    Set("XDG_DATA_HOME", (dir_ / "xdg").c_str());
    Set("HOME", (dir_ / "home").c_str());
    mine_ = dir_ / "xdg/collection/game";
  }
  // Null unsets the variable. The text is copied before the call returns, so a pointer into a
  // temporary path will do.
  void Set(const std::string& name, const char* value) {
    env_.Set(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  // Gives the variables back when the fixture is destroyed, which is after TearDown.
  common::testing::ScopedEnvironment env_;
  fs::path mine_;
};

TEST_F(PerUser, WritesLandInThePerUserFolderAndReadsPreferThem) {
  // Nothing of the user's yet: reads come from the shipped data.
  EXPECT_EQ(ResolveRead("Data\\Configs\\Option.ini"), fs::path("data/configs/option.ini"));

  std::string error;
  // The user has no copy yet, so the new file takes the spelling asked for, "Option.ini", and not
  // that of the shipped "option.ini". The folders on the way are made as well.
  ASSERT_TRUE(WriteFileAtomic(ResolveWrite("data\\configs\\Option.ini"), "mine", &error)) << error;
  EXPECT_EQ(Read(mine_ / "data/configs/Option.ini"), "mine");
  EXPECT_EQ(Read("data/configs/option.ini"), "shipped");

  // Any letter case reaches the user's copy, for reading and for the next write.
  EXPECT_EQ(ResolveRead("DATA\\configs\\option.INI"), mine_ / "data/configs/Option.ini");
  // Keeping "CONFIGS" as given would start a second folder beside the user's "configs".
  EXPECT_EQ(ResolveWrite("data/CONFIGS/option.ini"), mine_ / "data/configs/Option.ini");
  // What the user never wrote still comes from the shipped data; absolute paths are
  // taken as they are.
  EXPECT_EQ(ResolveRead("TOP.TXT"), fs::path("top.txt"));
  // An absolute path is not moved into the per-user folder.
  EXPECT_EQ(ResolveWrite((dir_ / "elsewhere.map").string()), dir_ / "elsewhere.map");
}

// The player's folder, then the overlay of the catalogue's language, then the shipped data.
TEST_F(PerUser, ReadsTakeTheLanguagesCopyOfTheShippedDataWhenThereIsOne) {
  // The logo has language copies but none of the user's, while the sign has both. The logo thus
  // shows which language is taken, and the sign that the user's copy wins whatever the language.
  Write("data/logo.png", "shipped");
  Write("data/sign.png", "shipped");
  Write("lang/ru/Data/Logo.png", "ru");
  Write("lang/ru/Data/sign.png", "ru");
  Write("lang/de/data/logo.png", "de");
  Write(mine_ / "data/sign.png", "mine");
  // There is no "lang/ru_RU", so that language falls back to "lang/ru". "en" has no folder at all
  // and gets the shipped file, never the German one.
  const std::pair<const char*, const char*> cases[] = {
      {"", "data/logo.png"},  // the source texts
      {"ru", "lang/ru/Data/Logo.png"},
      {"ru_RU", "lang/ru/Data/Logo.png"},
      {"en", "data/logo.png"},
  };
  for (const auto& [language, logo] : cases) {
    i18n::Catalogue catalogue;
    catalogue.language = language;
    i18n::Use(*language ? std::optional(catalogue) : std::nullopt);
    EXPECT_EQ(ResolveRead("data\\LOGO.png"), fs::path(logo)) << language;
    EXPECT_EQ(ResolveRead("data/sign.png"), mine_ / "data/sign.png") << language;
    // A leading slash makes the path absolute, so neither the overlay nor the user's folder is
    // looked at.
    EXPECT_EQ(ResolveRead("/data/sign.png"), fs::path("/data/sign.png")) << language;
  }
  // The catalogue is shared by the whole process; left in use, it would go on steering the lookups
  // of later tests.
  i18n::Use(std::nullopt);
}

TEST_F(PerUser, FolderFollowsXdgDataHomeThenHome) {
  EXPECT_EQ(PerUserFolder(), mine_);
  // A relative value counts as no value, so the folder comes from HOME, just as when the variable
  // is unset below.
  Set("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(PerUserFolder(), dir_ / "home/.local/share/collection/game");
  Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(PerUserFolder(), dir_ / "home/.local/share/collection/game");
  // Without this name there is no per-user folder, and writes go to the working directory itself.
  Set("MF_USER_DATA", nullptr);
  EXPECT_EQ(PerUserFolder(), fs::path());
  EXPECT_EQ(ResolveWrite("top.txt"), fs::path("top.txt"));
}

// A file stands where the per-user folder's parent should be, so no folder can be made below it.
// The write must fail and name that path, not fall back to overwriting the shipped file.
TEST_F(PerUser, AFolderThatCannotBeCreatedFailsTheWriteWithItsReason) {
  Write(dir_ / "blocker", "a file where a folder should be");
  Set("XDG_DATA_HOME", (dir_ / "blocker").c_str());
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(ResolveWrite("top.txt"), "x", &error));
  EXPECT_NE(error.find((dir_ / "blocker").string()), std::string::npos) << error;
  EXPECT_EQ(Read("top.txt"), "shipped top");
}

TEST(Cp1251, RoundTripsEveryCharacterOfTheCodePage) {
  std::string all;
  // Byte values 1 to 255 without 0x98 make 254 characters. Each has to survive the way to UTF-8
  // and back.
  for (int c = 1; c < 256; ++c)
    if (c != 0x98) all.push_back(static_cast<char>(c));  // 0x98 is unassigned
  std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  EXPECT_EQ(Cp1251ToUtf8("\xCC\xF0\xE0\xEA\xEE\xE4\xE5\xE8"), "Мракодеи");
  // The expected text is split in two because "5" is a hex digit and would otherwise be read as
  // part of the escape before it.
  EXPECT_EQ(Utf8ToCp1251("Ёж №5"),
            "\xA8\xE6 \xB9"
            "5");
  // A character the code page lacks becomes one question mark, however many bytes it takes: six
  // bytes here give two marks.
  EXPECT_EQ(Utf8ToCp1251("日本"), "??");
  // Lengths count characters, not bytes: four Cyrillic letters of two bytes, a blank and "I" are
  // 10 bytes but 6 characters. A prefix cut by bytes could split a letter.
  EXPECT_EQ(Utf8Length("Иван I"), 6u);
  EXPECT_EQ(Utf8Prefix("Анонимный", 3), "Ано");
}

TEST(Ini, ReadsCaseInsensitivelyWithWindowsDefaults) {
  IniDocument ini;
  // The two sections end their lines differently and share a key that differs in case only, so
  // values must be kept apart by section.
  ini.Parse(
      "; settings\r\n[Options]\r\nSound = True\r\nVolume=75\r\nName=\"Bob\"\r\n"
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
  // Names match in any case, and the line keeps the spelling it had: "x" stays "x" and only its
  // value changes.
  ini.WriteString("a", "X", "new");
  // A new key goes after the last key of its section, before the blank line that parts it from
  // [B]. A section not yet there is added at the end, after a blank line of its own.
  ini.WriteInt("A", "added", 7);
  ini.WriteString("C", "k", "v");
  EXPECT_EQ(ini.Serialize(),
            "[A]\r\nkeep1=1\r\n; note\r\nx=new\r\nkeep2=2\r\nadded=7\r\n\r\n[B]\r\nother=z\r\n"
            "\r\n[C]\r\nk=v\r\n");
}

// Byte order marks, however many, come before the first line and are not written back:
// a header behind them is a header, and a value written reads back after a save. Two
// marks before "[Scores]P" and a mark behind a blank before a key are inputs the fuzzer
// found (fuzz/regressions/fuzz_ini).
TEST(Ini, StackedByteOrderMarksNeverHideOrInventAHeader) {
  const std::string bom = "\xEF\xBB\xBF";
  for (int marks = 0; marks <= 3; ++marks) {
    std::string prefix;
    for (int i = 0; i < marks; ++i) prefix += bom;
    SCOPED_TRACE(marks);
    for (std::string_view body : {"[Scores]P", "[Scores]\r\n1=7\r\n", " [scores] \n1 = 7"}) {
      IniDocument ini;
      ini.Parse(prefix + std::string(body));
      // "[Scores]P" holds no key, so the default of -5 comes back; the other two bodies hold 7.
      EXPECT_EQ(ini.ReadInt("Scores", "1", -5), body.find('7') == body.npos ? -5 : 7) << body;
      ini.WriteInt("Scores", "1", 42);
      const std::string saved = ini.Serialize();
      EXPECT_EQ(saved.find(bom), std::string::npos);
      IniDocument again;
      again.Parse(saved);
      EXPECT_EQ(again.ReadInt("Scores", "1"), 42) << body;
      // Saving what was just read must change nothing, or a file would drift a little with each
      // save.
      EXPECT_EQ(again.Serialize(), saved);
    }
  }
  // A mark behind a blank belongs to its line, as text or as the start of a key's name,
  // and stays there, however often the document is saved and read again.
  for (std::string_view line : {"[Scores]", "[Scores][S=ores]P"}) {
    IniDocument ini;
    // The first mark opens the text and is dropped. The blank ends the run, so the second mark
    // stays in the line, which is then no header. In the longer line the "=" makes a key whose
    // name starts with the mark.
    ini.Parse(bom + " " + bom + std::string(line) + "\r\n");
    ini.WriteInt("Scores", "1", 42);
    IniDocument again;
    again.Parse(ini.Serialize());
    EXPECT_EQ(again.ReadInt("Scores", "1"), 42) << line;
    EXPECT_EQ(again.Serialize(), ini.Serialize()) << line;
    // One blank and the three bytes of the mark make the four compared here.
    EXPECT_EQ(again.Serialize().substr(0, 4), " " + bom) << line;
  }
}

TEST(Random, IsPortableAndCoversItsRange) {
  Rng a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(), b.Next());
  // The sequence is part of the games' reproducibility: pin its start.
  Rng pinned(1);
  EXPECT_EQ(pinned.Next(), 3380776849u);
  std::set<int> seen;
  // The seed is fixed, so these 1000 draws are the same in each run and the check for all seven
  // values cannot fail by chance.
  for (int i = 0; i < 1000; ++i) {
    int r = a.Below(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 7u);
  // An empty range gives 0 instead of dividing by zero.
  EXPECT_EQ(a.Below(0), 0);
  // These two functions share one generator, so seeding it again must bring back the same first
  // draw.
  RandSeed(5);
  int first = Random(1000);
  RandSeed(5);
  EXPECT_EQ(Random(1000), first);
}

}  // namespace
