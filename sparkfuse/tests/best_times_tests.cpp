// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sparkfuse/best_times.h"

using namespace sparkfuse;

namespace {

// Checks that ParseBestTimes reads one 16-bit value per mode, low byte first, fills modes the
// bytes don't reach with 999 and ignores surplus bytes: `10 01` is 0x0110, or 272, and the
// trailing `77 77` has no effect.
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

}  // namespace
