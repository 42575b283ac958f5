// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "sparkfuse/best_times.h"

using namespace sparkfuse;

namespace {

TEST(BestTimes, ShortFilesFillTheMissingModesWith999) {
  struct Case {
    std::string bytes;
    BestTimes expected;
  } cases[] = {
      {"", {999, 999, 999, 999}},
      {std::string("\x2A", 1), {999, 999, 999, 999}},  // half a value is no value
      {std::string("\x2A\x00\x10", 3), {42, 999, 999, 999}},
      {std::string("\x2A\x00\x10\x01\x00\x00\xE7\x03", 8), {42, 272, 0, 999}},
      {std::string("\x01\x00\x02\x00\x03\x00\xFF\xFF\x77\x77", 10), {1, 2, 3, 65535}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBestTimes(c.bytes), c.expected) << c.bytes.size();
}

using BestTimesFile = common::testing::InScratchDir;

TEST_F(BestTimesFile, IsEightLittleEndianBytesAndWritesAreAtomic) {
  EXPECT_EQ(ReadBestTimes("top.spf"), (BestTimes{999, 999, 999, 999}));  // missing
  ASSERT_TRUE(WriteBestTimes("top.spf", {42, 300, 999, 7}));
  EXPECT_EQ(*common::ReadFile("top.spf"), std::string("\x2A\x00\x2C\x01\xE7\x03\x07\x00", 8));
  EXPECT_EQ(ReadBestTimes("TOP.SPF"), (BestTimes{42, 300, 999, 7}));

  common::SetWriteFailureAfterForTesting(3);
  std::string error;
  EXPECT_FALSE(WriteBestTimes("top.spf", {1, 1, 1, 1}, &error));
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBestTimes("top.spf"), (BestTimes{42, 300, 999, 7}));
}

}  // namespace
