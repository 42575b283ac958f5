// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's statistics per mode, and every won game with its 3BV and clicks, kept in
// "stats.spf": a text file of one record a line,
//   sparkfuse-statistics 1
//   mode M PLAYED WON STREAK BEST_STREAK BEST_TENTHS TOTAL_WON_TENTHS
//   win M TENTHS 3BV CLICKS HINTS
// Lines that do not read as a record, or name a mode that does not exist, are left out,
// so a damaged file loses only what it garbled.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sparkfuse/field.h"

namespace sparkfuse {

inline constexpr char kStatisticsFile[] = "stats.spf";
// The list of won games keeps the latest ones; the per-mode totals keep counting.
inline constexpr std::size_t kKeptWins = 1000;

struct ModeStatistics {
  std::uint32_t played = 0, won = 0;
  std::uint32_t streak = 0, bestStreak = 0;  // won games in a row
  std::uint32_t bestTenths = 0;              // 0: no game won yet
  std::uint64_t wonTenths = 0;               // all won games' times together
  bool operator==(const ModeStatistics&) const = default;
};

struct WonGame {
  std::uint8_t mode = 0;
  std::uint32_t tenths = 0;
  std::uint16_t threeBV = 0, clicks = 0;
  std::uint8_t hints = 0;
  bool operator==(const WonGame&) const = default;
};

struct Statistics {
  std::array<ModeStatistics, kModeCount> modes{};
  std::vector<WonGame> wins;  // oldest first
  bool operator==(const Statistics&) const = default;
};

// A game that ended, won or not, or was left for a new one after its first opening.
void CountGame(Statistics& s, const GameResult& game);

// Percent of the games played that were won; 0 before the first game.
double WinRate(const ModeStatistics& m);
// Average time of the won games in seconds; 0 before the first win.
double AverageSeconds(const ModeStatistics& m);
// 3BV per second of play and 3BV per click (0 when there was no time or click).
double ThreeBVPerSecond(std::uint16_t threeBV, std::uint32_t tenths);
double Efficiency(std::uint16_t threeBV, std::uint16_t clicks);

Statistics ParseStatistics(std::string_view text);
std::string SerializeStatistics(const Statistics& s);

}  // namespace sparkfuse
