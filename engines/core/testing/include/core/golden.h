// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Golden pictures: a headless frame compared pixel for pixel with a PNG kept beside the
// tests (the software renderer draws byte-identically from run to run).
// With MF_UPDATE_GOLDEN=1 in the environment the kept picture is rewritten instead.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace core::testing {

// Empty when `pixels` (ARGB8888, w x h) match `golden`, or when the golden was rewritten;
// otherwise a message that names the first difference and where this run's picture was
// saved.
std::string CompareWithGolden(const std::filesystem::path& golden, int w, int h,
                              const std::vector<std::uint32_t>& pixels);

// The same for a PNG that another process wrote.
std::string CompareFileWithGolden(const std::filesystem::path& golden,
                                  const std::filesystem::path& actual_png);

}  // namespace core::testing
