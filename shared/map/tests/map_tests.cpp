// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "map/map.h"

namespace fs = std::filesystem;
using namespace map;

namespace {

// Takes ints so that values above 0x7F can stand in a braced list without a narrowing error; the
// cast keeps the low byte, and push_back keeps zero bytes that a C string literal would end at.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Reads in binary so the bytes compare exactly; a file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using MapFiles = common::testing::InScratchDir;

// A cell record like the game's: more state around the hole byte.
struct GameCell {
  std::uint8_t Revealed = 0;
  std::uint8_t Empty = 1;
  std::uint8_t Hole = 0;
  // The cell set-up passed to LoadFromFile below never writes this field, so a value in it shows
  // whether loading kept the existing cell.
  std::uint8_t Item = 0;
};

TEST(MapFormat, ThreeByTwoIsStoredColumnByColumn) {
  TEditorMap map;
  // Resize takes a width and a height, while the header stores the largest indices: 3 x 2 is
  // written as 2 and 1.
  map.Resize(3, 2);
  // Distinct values so the order of the cell bytes shows.
  map.Cells[0][0].Hole = 0x10;
  // Cells is indexed [x][y], and y runs fastest in the file: cell (x, y) is at offset 4 + x *
  // height + y, so (1, 1) lands at 4 + 2 + 1 = 7, where 0x21 is expected.
  map.Cells[0][1].Hole = 0x11;
  map.Cells[1][0].Hole = 0x20;
  map.Cells[1][1].Hole = 0x21;
  map.Cells[2][0].Hole = 0x30;
  map.Cells[2][1].Hole = 0x31;
  TMapOptions options;
  options.Items[kBomb].Count = 5;
  options.Items[kTreasure].Count = 2;
  const std::string expected =
      Bytes({2, 0, 1, 0, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31,  //
             5, 0, 2, 0, 0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(EncodeMapFile(map.ToFile(options)), expected);
  // The fixed 22 bytes are the 4 of the header and 18 of options: a count and a found byte for
  // each of seven item kinds, then four win conditions.
  EXPECT_EQ(expected.size(), 22u + 3 * 2);
}

TEST(MapFormat, OneByOneMapIs23Bytes) {
  TEditorMap map;  // a new grid is the 1 x 1 map
  EXPECT_EQ(EncodeMapFile(map.ToFile({})), std::string(23, '\0'));
}

TEST(MapFormat, HeaderWordsAreLittleEndian) {
  TMapFile f;
  f.MaxX = 0x0102;  // 259 x 1
  f.MaxY = 0;
  // One hole byte per cell: 0x0102 is 258, the largest x, so the single row has 259 cells.
  f.Holes.assign(259, 1);
  const std::string bytes = EncodeMapFile(f);
  ASSERT_EQ(bytes.size(), 22u + 259);
  EXPECT_EQ(bytes.substr(0, 4), Bytes({0x02, 0x01, 0, 0}));
  EXPECT_EQ(DecodeMapFile(bytes), f);
}

TEST(MapFormat, EveryOptionFieldHasItsByte) {
  struct Case {
    const char* name;
    void (*set)(TMapOptions&);
    // Offset within the option block. Item k, counted from 1, has its count at 2 * (k - 1) and its
    // found byte right after: kind 7 has 12 and 13.
    int byte;
  };
  const Case cases[] = {
      {"bomb count", [](TMapOptions& o) { o.Items[1].Count = 0xA1; }, 0},
      {"bomb found", [](TMapOptions& o) { o.Items[1].Found = 0xA1; }, 1},
      {"treasure count", [](TMapOptions& o) { o.Items[2].Count = 0xA1; }, 2},
      {"treasure found", [](TMapOptions& o) { o.Items[2].Found = 0xA1; }, 3},
      {"red flask found", [](TMapOptions& o) { o.Items[3].Found = 0xA1; }, 5},
      {"blue flask count", [](TMapOptions& o) { o.Items[4].Count = 0xA1; }, 6},
      {"red plus found", [](TMapOptions& o) { o.Items[5].Found = 0xA1; }, 9},
      {"green plus count", [](TMapOptions& o) { o.Items[6].Count = 0xA1; }, 10},
      {"blue plus count", [](TMapOptions& o) { o.Items[7].Count = 0xA1; }, 12},
      {"blue plus found", [](TMapOptions& o) { o.Items[7].Found = 0xA1; }, 13},
      {"open the field", [](TMapOptions& o) { o.WinOpenField = 0xA1; }, 14},
      {"kill enemies", [](TMapOptions& o) { o.WinKillEnemies = 0xA1; }, 15},
      {"collect treasures", [](TMapOptions& o) { o.WinCollectTreasures = 0xA1; }, 16},
      {"kill dragons", [](TMapOptions& o) { o.WinKillDragons = 0xA1; }, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMapFile f;
    c.set(f.Options);
    const std::string bytes = EncodeMapFile(f);
    std::string expected(23, '\0');
    // The options of a 1 x 1 map start at 5, after four header bytes and one cell. Comparing the
    // whole string also catches a value that is written to a second place or, for a win condition,
    // reduced to 0 or 1.
    expected[5 + c.byte] = static_cast<char>(0xA1);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodeMapFile(bytes)->Options, f.Options);
  }
}

TEST_F(MapFiles, RoundTripsKeepTheGridInBothOrientations) {
  // Both shapes have six cells and thus files of equal size, so only the header and the cell order
  // can tell them apart.
  for (auto [w, h] : {std::pair{3, 2}, std::pair{2, 3}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    TEditorMap saved;
    saved.Resize(w, h);
    saved.Cells[0][1].Hole = 1;  // asymmetric marks: a transposition would show
    saved.Cells[w - 1][0].Hole = 1;
    TMapOptions options;
    // Kinds count from 1, and each gets its own pair of values, so swapped kinds or swapped fields
    // would show; kind 3 gets 3 and 13.
    for (int k = 1; k <= kItemKinds; ++k)
      options.Items[k] = {std::uint8_t(k), std::uint8_t(10 + k)};
    options.WinCollectTreasures = 1;
    std::string error;
    ASSERT_TRUE(saved.SaveToFile("Level.map", options, &error)) << error;
    EXPECT_EQ(fs::file_size("Level.map"), 22u + w * h);

    TEditorMap editor;
    TMapOptions editorOptions;
    // The case differs from the saved name on purpose: loading has to find the file even where the
    // file system tells cases apart.
    ASSERT_TRUE(editor.LoadFromFile("LEVEL.MAP", editorOptions, &error)) << error;
    EXPECT_EQ(editor.Cells, saved.Cells);
    EXPECT_EQ(editorOptions, options);

    // The game's grid reads the same file through its own cell set-up.
    TMapGrid<GameCell> game;
    game.Cells[0][0].Item = 7;  // survives where the set-up leaves it alone
    TMapOptions gameOptions;
    ASSERT_TRUE(
        game.LoadFromFile("level.map", gameOptions, &error, [](GameCell& c, std::uint8_t hole) {
          c.Revealed = 0;
          c.Empty = 1;
          c.Hole = hole;
        }));
    // These stop the test on a wrong size, since the loop below would otherwise index outside the
    // grid.
    ASSERT_EQ(game.Width(), w);
    ASSERT_EQ(game.Height(), h);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) EXPECT_EQ(game.Cells[x][y].Hole, saved.Cells[x][y].Hole);
    EXPECT_EQ(game.Cells[0][0].Item, 7);
    EXPECT_EQ(gameOptions.Items[3].Found, 13);
  }
}

TEST(MapGrid, ResizeKeepsTheCommonCellsAndAddsPlayableOnes) {
  TEditorMap map;
  map.Resize(3, 3);
  map.Cells[2][2].Hole = 1;
  map.Cells[0][1].Hole = 1;
  map.Resize(5, 4);
  EXPECT_EQ(map.MaxX, 4);
  EXPECT_EQ(map.MaxY, 3);
  EXPECT_TRUE(map.IsHole(2, 2));
  EXPECT_TRUE(map.IsHole(0, 1));
  EXPECT_EQ(map.PlayableCells(), 20 - 2);
  map.Resize(2, 2);
  // Of the four cells left, (0, 1) is still a hole, while the one at (2, 2) went with its column.
  EXPECT_EQ(map.PlayableCells(), 3);
  map.Resize(3, 3);
  EXPECT_FALSE(map.IsHole(2, 2));  // dropped cells come back playable
}

TEST_F(MapFiles, ShortOrMissingFilesLeaveTheMapAsItWas) {
  // A header of 1, 0 means 2 x 1 cells and needs 4 + 2 + 18 = 24 bytes; the case one byte short
  // has 6 + 17 = 23. In the last case both indices are 65535, which asks for 65536 x 65536 cells
  // with 64 bytes behind the header.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"half a header", Bytes({2, 0, 1})},
      {"header only", Bytes({2, 0, 1, 0})},
      {"cells but no options", Bytes({1, 0, 0, 0, 0, 0})},
      {"one option byte missing", Bytes({1, 0, 0, 0, 0, 0}) + std::string(17, '\0')},
      {"garbled header announcing 4 GiB", Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + std::string(64, '\1')},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load, and opening it truncates what the previous case wrote.
    std::ofstream("bad.map", std::ios::binary) << bytes;
    TEditorMap map;
    map.Resize(2, 2);
    map.Cells[1][0].Hole = 1;
    const TEditorMap before = map;
    TMapOptions options;
    // A value that is not the default, so options cleared or partly filled by a failed load would
    // show.
    options.Items[kBomb].Count = 9;
    std::string error;
    EXPECT_FALSE(map.LoadFromFile("bad.map", options, &error));
    EXPECT_NE(error.find("bad.map"), std::string::npos) << error;
    EXPECT_EQ(map.Cells, before.Cells);
    EXPECT_EQ(map.MaxX, 1);
    EXPECT_EQ(options.Items[kBomb].Count, 9);
  }
  TEditorMap map;
  TMapOptions options;
  std::string error;
  EXPECT_FALSE(map.LoadFromFile("Data\\Maps\\none.map", options, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // On POSIX systems a folder can be opened for reading and only the read fails, so a check of the
  // open alone would not be enough.
  EXPECT_FALSE(map.LoadFromFile(".", options, &error));  // a folder is no map
}

TEST(MapFormat, BytesAfterTheOptionsAreIgnored) {
  TMapFile f;
  f.Options.Items[kTreasure].Count = 3;
  EXPECT_EQ(DecodeMapFile(EncodeMapFile(f) + "tail"), f);
}

TEST_F(MapFiles, FailedSaveKeepsTheOldFileAndSaysWhy) {
  TEditorMap map;
  ASSERT_TRUE(map.SaveToFile("keep.map", {}));
  const std::string old = Slurp("keep.map");
  // Makes the second save differ from the first in header and length, so any part of it reaching
  // the old file would show.
  map.Resize(4, 4);
  common::SetWriteFailureAfterForTesting(10);
  std::string error;
  EXPECT_FALSE(map.SaveToFile("keep.map", {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp("keep.map"), old);
  // The write failure is a global setting: it is switched off here so that the next save fails
  // because of its missing folder, and so that later tests can write.
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_FALSE(map.SaveToFile("no\\such\\folder\\x.map", {}, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
