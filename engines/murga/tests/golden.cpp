// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/golden.h"
#include "murga_test.h"

namespace murga_test {

::testing::AssertionResult MatchesGolden(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const std::filesystem::path& golden) {
  // An empty result from the comparison means the pictures match; any other text says what differs
  // and becomes the failure message that the calling test prints.
  std::string difference = core::testing::CompareWithGolden(golden, width, height, pixels);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

}  // namespace murga_test
