// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/statistics.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "sparkfuse/text_lines.h"

namespace sparkfuse {
namespace {

// Keeps totals per game mode and a short list of recent wins, and turns both into text and back. A
// finished game goes through CountGame, which folds it into its mode's totals and appends a win to
// the list, oldest first. SerializeStatistics writes a header, then `mode` and `win` lines;
// ParseStatistics reads them with Fields and Fits and drops a line that fails a check, so both
// must keep the same order of fields.
constexpr std::string_view kHeader = "sparkfuse-statistics 1";

// The decimal fields of a line after its keyword; false unless there are exactly `n`.
template <std::size_t N>
bool Fields(std::string_view line, std::array<std::uint64_t, N>& values) {
  std::size_t i = 0;
  const char* p = line.data();
  const char* end = line.data() + line.size();
  while (p < end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    // Checked before the write, so a surplus field is refused instead of landing past the end of
    // `values`.
    if (i == N) return false;
    // A number too large for 64 bits, a minus sign or a letter sets `ec`; `12x` parses as 12 but
    // stops at `x`, which is no space, and fails too.
    auto [next, ec] = std::from_chars(p, end, values[i]);
    if (ec != std::errc() || (next < end && *next != ' ')) return false;
    p = next;
    ++i;
  }
  return i == N;
}

template <typename T>
bool Fits(std::uint64_t v) {
  return v <= std::numeric_limits<T>::max();
}

}  // namespace

void CountGame(Statistics& s, const GameResult& game) {
  ModeStatistics& m = s.modes[game.mode % kModeCount];
  ++m.played;
  if (!game.won) {
    m.streak = 0;
    return;
  }
  ++m.won;
  // The streak grows before it is compared: streak 4 with best 4 becomes 5 and 5.
  m.bestStreak = std::max(m.bestStreak, ++m.streak);
  // A best of 0 stands for no win yet; without that case the minimum would stay 0 for good.
  m.bestTenths = m.bestTenths == 0 ? game.tenths : std::min(m.bestTenths, game.tenths);
  m.wonTenths += game.tenths;
  s.wins.push_back({static_cast<std::uint8_t>(game.mode % kModeCount), game.tenths, game.threeBV,
                    game.clicks, game.hints});
  // One win was added, so dropping the oldest one is enough to keep the limit.
  if (s.wins.size() > kKeptWins) s.wins.erase(s.wins.begin());
}

double WinRate(const ModeStatistics& m) {
  return m.played ? 100.0 * m.won / m.played : 0.0;
}

double AverageSeconds(const ModeStatistics& m) {
  return m.won ? m.wonTenths / 10.0 / m.won : 0.0;
}

double ThreeBVPerSecond(std::uint16_t threeBV, std::uint32_t tenths) {
  return tenths ? threeBV * 10.0 / tenths : 0.0;
}

double Efficiency(std::uint16_t threeBV, std::uint16_t clicks) {
  return clicks ? static_cast<double>(threeBV) / clicks : 0.0;
}

Statistics ParseStatistics(std::string_view text) {
  Statistics s;
  ForEachLine(text, [&](std::string_view line) {
    if (line.starts_with("mode ")) {
      std::array<std::uint64_t, 7> v{};
      // Besides the ranges, wins may not exceed games played, nor the streak the best streak; a
      // refused line leaves the mode as it was.
      if (!Fields(line.substr(5), v) || v[0] >= kModeCount || !Fits<std::uint32_t>(v[1]) ||
          !Fits<std::uint32_t>(v[2]) || !Fits<std::uint32_t>(v[3]) || !Fits<std::uint32_t>(v[4]) ||
          !Fits<std::uint32_t>(v[5]) || v[2] > v[1] || v[3] > v[4])
        return;
      s.modes[v[0]] = {static_cast<std::uint32_t>(v[1]), static_cast<std::uint32_t>(v[2]),
                       static_cast<std::uint32_t>(v[3]), static_cast<std::uint32_t>(v[4]),
                       static_cast<std::uint32_t>(v[5]), v[6]};
    } else if (line.starts_with("win ")) {
      std::array<std::uint64_t, 5> v{};
      if (!Fields(line.substr(4), v) || v[0] >= kModeCount || !Fits<std::uint32_t>(v[1]) ||
          !Fits<std::uint16_t>(v[2]) || !Fits<std::uint16_t>(v[3]) || !Fits<std::uint8_t>(v[4]))
        return;
      if (s.wins.size() == kKeptWins) s.wins.erase(s.wins.begin());
      s.wins.push_back({static_cast<std::uint8_t>(v[0]), static_cast<std::uint32_t>(v[1]),
                        static_cast<std::uint16_t>(v[2]), static_cast<std::uint16_t>(v[3]),
                        static_cast<std::uint8_t>(v[4])});
    }
  });
  return s;
}

std::string SerializeStatistics(const Statistics& s) {
  std::string text(kHeader);
  text += '\n';
  for (int i = 0; i < kModeCount; ++i) {
    const ModeStatistics& m = s.modes[i];
    text += "mode " + std::to_string(i) + ' ' + std::to_string(m.played) + ' ' +
            std::to_string(m.won) + ' ' + std::to_string(m.streak) + ' ' +
            std::to_string(m.bestStreak) + ' ' + std::to_string(m.bestTenths) + ' ' +
            std::to_string(m.wonTenths) + '\n';
  }
  for (const WonGame& w : s.wins)
    text += "win " + std::to_string(w.mode) + ' ' + std::to_string(w.tenths) + ' ' +
            std::to_string(w.threeBV) + ' ' + std::to_string(w.clicks) + ' ' +
            std::to_string(w.hints) + '\n';
  return text;
}

}  // namespace sparkfuse
