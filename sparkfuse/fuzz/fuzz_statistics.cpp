// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in "stats.spf" give statistics the game can show (no won game in a mode
// that does not exist, never more won than played), and they read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sparkfuse/statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sparkfuse::Statistics stats = sparkfuse::ParseStatistics(bytes);
  if (stats.wins.size() > sparkfuse::kKeptWins) __builtin_trap();
  for (const auto& m : stats.modes)
    if (m.won > m.played || m.streak > m.bestStreak) __builtin_trap();
  for (const auto& w : stats.wins)
    if (w.mode >= sparkfuse::kModeCount) __builtin_trap();
  if (sparkfuse::ParseStatistics(sparkfuse::SerializeStatistics(stats)) != stats) __builtin_trap();
  return 0;
}
