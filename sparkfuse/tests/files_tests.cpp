// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files on disk: read through the path layer, written atomically.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "sparkfuse/files.h"

namespace fs = std::filesystem;
using namespace sparkfuse;

namespace {

using BestTimesFile = common::testing::InScratchDir;

// The failing write comes second, so there are known times on disk that it must leave intact.
TEST_F(BestTimesFile, IsEightLittleEndianBytesAndWritesAreAtomic) {
  EXPECT_EQ(ReadBestTimes("top.spf"), (BestTimes{999, 999, 999, 999}));  // missing
  ASSERT_TRUE(WriteBestTimes("top.spf", {42, 300, 999, 7}));
  // Each time takes two bytes, low byte first: 300 is 0x012C, stored as 2C 01. The explicit length
  // 8 keeps the zero bytes, which would otherwise end the string early.
  EXPECT_EQ(*common::ReadFile("top.spf"), std::string("\x2A\x00\x2C\x01\xE7\x03\x07\x00", 8));
  EXPECT_EQ(ReadBestTimes("TOP.SPF"), (BestTimes{42, 300, 999, 7}));

  // The forced failure stays set until -1 clears it, so it is cleared before the checks that
  // follow.
  common::SetWriteFailureAfterForTesting(3);
  std::string error;
  EXPECT_FALSE(WriteBestTimes("top.spf", {1, 1, 1, 1}, &error));
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBestTimes("top.spf"), (BestTimes{42, 300, 999, 7}));
}

using FontFile = common::testing::InScratchDir;

TEST_F(FontFile, LoadFontTellsMissingAndUnusableFilesApart) {
  fs::create_directories("data");
  std::string bytes = *common::ReadFile(fs::path(SPARKFUSE_ASSETS) / "data" / "font.nfa");
  // Sizes follow the layout of 4 header bytes, then 20 per glyph: 4 + 20 * 96 = 1924 bytes hold
  // codes 32 to 127.
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    std::size_t size;
    FontLoad expected;
  } cases[] = {
      {"shipped", bytes.data(), bytes.size(), FontLoad::kOk},
      {"ascii only", bytes.data(), 4 + 20 * 96, FontLoad::kOk},
      {"missing", nullptr, 0, FontLoad::kMissing},
      {"empty", "", 0, FontLoad::kNoGlyphs},
      {"height only", "\x14\0\0\0", 4, FontLoad::kNoGlyphs},
  };
  for (const auto& c : cases) {
    // Without this, the "missing" case would find the file of the case before it.
    fs::remove("data/font.nfa");
    if (c.content) {
      ASSERT_TRUE(common::WriteFileAtomic("data/font.nfa", {c.content, c.size}));
    }
    BitmapFont font;
    // Set before loading, to show that neither a successful nor a failed load touches the texture.
    SetFontTexture(font, 7);
    std::string why;
    FontLoad got = LoadFont(font, "DATA/Font.NFA", &why);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(why.empty(), got == FontLoad::kOk) << c.name;
    EXPECT_EQ(font.texture, 7u) << c.name;
  }
}

}  // namespace
