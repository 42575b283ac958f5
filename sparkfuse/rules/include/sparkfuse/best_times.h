// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Best times per mode, kept in "top.spf": four little-endian 16-bit counts of whole
// seconds, in mode order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sparkfuse {

using BestTimes = std::array<std::uint16_t, 4>;

inline constexpr char kBestTimesFile[] = "top.spf";
inline constexpr std::size_t kBestTimesBytes = 8;
// A game is lost at 999 seconds, so this value makes the first win of a mode a record.
inline constexpr std::uint16_t kNoBestTime = 999;

// Values the bytes do not cover (a short or empty file) read as kNoBestTime; bytes past
// the eighth are ignored.
BestTimes ParseBestTimes(std::string_view bytes);
std::string SerializeBestTimes(const BestTimes& times);

}  // namespace sparkfuse
