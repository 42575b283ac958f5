// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/scratch_dir.h"
#include "map/levels.h"
#include "map/map.h"

namespace fs = std::filesystem;
using namespace map;

namespace {

class LevelList : public common::testing::InScratchDir {
 protected:
  void SetUp() override {
    // The base class goes first, since the relative path below is meant to land in the scratch
    // directory.
    InScratchDir::SetUp();
    fs::create_directories("Data/Maps");
  }
  // 23 zero bytes are the smallest complete map: 4 of header, one playable cell and 18 of options.
  static void WriteMap(const fs::path& p) { Write(p, std::string(23, '\0')); }
};

TEST_F(LevelList, KeepsPairsInOrderWithCyrillicTitles) {
  WriteMap("Data/Maps/a.map");
  WriteMap("Data/Maps/b.map");
  // "Кольцо" and "Крест" in code page 1251.
  Write("Data/Maps/Maps.TXT",
        "Data\\Maps\\a.map\r\n\xCA\xEE\xEB\xFC\xF6\xEE\r\n"
        "data\\maps\\B.MAP\r\n\xCA\xF0\xE5\xF1\xF2\r\n");
  // The second path differs in case from b.map on disk, so it is kept only because lookup ignores
  // case, while the entry retains the list's spelling.
  auto levels = LoadLevelList();
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 3u);
  EXPECT_EQ((*levels)[0], TLevel{});
  EXPECT_EQ((*levels)[1], (TLevel{"Data\\Maps\\a.map", "Кольцо"}));
  EXPECT_EQ((*levels)[2], (TLevel{"data\\maps\\B.MAP", "Крест"}));  // used as written
}

TEST_F(LevelList, MissingMapsAreDroppedAndAnOddLastLineHasAnEmptyTitle) {
  WriteMap("one.map");
  WriteMap("last.map");
  fs::create_directories("folder.map");
  // Nine lines make five pairs. An absent file, a directory and an empty path drop three of them;
  // one.map and the unpaired last.map remain, which with the placeholder makes three entries.
  Write("Data/Maps/Maps.TXT",
        "missing.map\nGone\none.map\nOne\nfolder.map\nA folder\n\nNo name\nlast.map");
  auto levels = LoadLevelList("DATA\\MAPS\\maps.txt");
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 3u);
  EXPECT_EQ((*levels)[1], (TLevel{"one.map", "One"}));
  EXPECT_EQ((*levels)[2], (TLevel{"last.map", ""}));
}

TEST_F(LevelList, AllMapsMissingGivesNoLevelAndAMissingListIsAnError) {
  Write("Data/Maps/Maps.TXT", "x.map\r\nX\r\ny.map\r\nY\r\n");
  auto levels = LoadLevelList();
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->size(), 1u);  // only the placeholder: no playable level
  fs::remove("Data/Maps/Maps.TXT");
  std::string error;
  // An unreadable list gives nullopt, unlike the list above, which was read but kept no map.
  EXPECT_FALSE(LoadLevelList(kLevelListPath, &error));
  EXPECT_NE(error.find("Maps.TXT"), std::string::npos);
}

TEST(LevelListText, LineEndsAndEmptyInput) {
  auto all = [](std::string_view) { return true; };
  EXPECT_EQ(ParseLevelList("", all).size(), 1u);
  // CR LF and bare LF are mixed on purpose, and the final line end must not add a third pair.
  const auto levels = ParseLevelList("a\r\nA\nb\nB\r\n", all);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1], (TLevel{"a", "A"}));
  EXPECT_EQ(levels[2], (TLevel{"b", "B"}));
}

TEST(LevelListText, FormattedListReadsBackInCodePage1251) {
  auto all = [](std::string_view) { return true; };
  // The empty title comes last because it is the delicate case: the text then ends in two line
  // ends, and the blank line between them must be read back as a title.
  const std::vector<TLevel> levels = {{}, {"Data\\Maps\\Ring.map", "Кольцо"}, {"x.map", ""}};
  const std::string text = FormatLevelList(levels);
  EXPECT_EQ(text, "Data\\Maps\\Ring.map\r\n\xCA\xEE\xEB\xFC\xF6\xEE\r\nx.map\r\n\r\n");
  EXPECT_EQ(ParseLevelList(text, all), levels);
  EXPECT_EQ(FormatLevelList({{}}), "");
}

// The levels that ship with krt: every listed map is there, reads back whole, and its
// items fit on its playable cells with room to spare.
TEST(ShippedLevels, EveryMapLoadsAndItsItemsFit) {
  ASSERT_TRUE(fs::is_directory(MF_KRT_ASSETS));
  const fs::path old = fs::current_path();
  // The list's own path and the map paths inside it are relative, so they resolve only from the
  // assets directory.
  fs::current_path(MF_KRT_ASSETS);
  std::string error;
  auto levels = LoadLevelList(kLevelListPath, &error);
  std::ifstream listFile(fs::path("Data/Maps/Maps.TXT"), std::ios::binary);
  // The raw bytes are kept for the line-end check, because parsing strips each CR.
  const std::string raw((std::istreambuf_iterator<char>(listFile)),
                        std::istreambuf_iterator<char>());
  // Restored before the assertions below: a failed ASSERT leaves the function at once and would
  // strand later tests in the assets directory.
  fs::current_path(old);
  ASSERT_TRUE(levels) << error;
  ASSERT_GE(levels->size(), 7u) << "at least six levels";
  EXPECT_NE(raw.find("\r\n"), std::string::npos) << "CR LF line ends";

  std::set<std::string> titles;
  int previousCells = 0;
  for (std::size_t i = 1; i < levels->size(); ++i) {
    const TLevel& level = (*levels)[i];
    SCOPED_TRACE(level.FileName);
    EXPECT_FALSE(level.Title.empty());
    EXPECT_TRUE(titles.insert(level.Title).second) << "titles differ";
    TMapFile file;
    std::string path = level.FileName;
    // fs::file_size below takes the path without the Windows-style resolving that ReadMapFile
    // does, so the separators are converted first.
    for (char& c : path) c = c == '\\' ? '/' : c;
    ASSERT_TRUE(ReadMapFile((fs::path(MF_KRT_ASSETS) / path).string(), file, &error)) << error;
    // Equality is stricter than the decoder, which accepts extra bytes after the options. The 22
    // is 4 bytes of header plus 18 of options.
    EXPECT_EQ(fs::file_size(fs::path(MF_KRT_ASSETS) / path),
              22u + std::size_t(file.Width()) * file.Height());
    EXPECT_LE(file.Width(), 256);
    EXPECT_LE(file.Height(), 256);

    TEditorMap grid;
    grid.Assign(file);
    const int playable = grid.PlayableCells();
    const TMapOptions& o = file.Options;
    // Compared in list order; equal counts pass, and the first level is measured against 0.
    EXPECT_GE(playable, previousCells) << "levels grow";
    previousCells = playable;
    EXPECT_LT(playable, file.Width() * file.Height()) << "every level has holes";
    EXPECT_GE(o.Items[kTreasure].Count, 1) << "a level without treasure cannot be won";
    EXPECT_GE(o.Items[kBomb].Count, 1);
    // Multiplying avoids the rounding of a division: 30 items need at least 90 playable cells, and
    // 89 would fail.
    EXPECT_LE(TotalCount(o) * 3, playable) << "at most a third of the cells hold items";
    for (int k = 1; k <= kItemKinds; ++k) EXPECT_EQ(o.Items[k].Found, 0);
    EXPECT_EQ(o.WinCollectTreasures, 1);
  }
}

}  // namespace
