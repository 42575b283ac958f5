// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel-exact comparison with the pictures kept beside the tests (see core/golden.h).
#include <gtest/gtest.h>

#include "core/golden.h"

namespace layer_test {

inline ::testing::AssertionResult MatchesGolden(const std::filesystem::path& golden, int w, int h,
                                                const std::vector<std::uint32_t>& pixels) {
  std::string difference = core::testing::CompareWithGolden(golden, w, h, pixels);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

}  // namespace layer_test
