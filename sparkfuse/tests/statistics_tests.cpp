// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sparkfuse/settings.h"
#include "sparkfuse/statistics.h"

using namespace sparkfuse;

namespace {

// Times are in tenths of a second: 120 is 12 seconds.
GameResult Won(std::uint8_t mode, std::uint32_t tenths, std::uint16_t threeBV,
               std::uint16_t clicks) {
  return {mode, true, tenths, threeBV, clicks, 0};
}
// The 50 tenths are there to be ignored: a loss must not touch the best time or the average.
GameResult Lost(std::uint8_t mode) {
  return {mode, false, 50, 0, 3, 0};
}

TEST(Statistics, CountsGamesStreaksAndTimesPerMode) {
  Statistics s;
  for (const GameResult& g : {Won(0, 120, 10, 14), Won(0, 80, 8, 8), Lost(0), Won(0, 100, 9, 12),
                              Lost(1), Won(2, 2000, 150, 200)})
    CountGame(s, g);
  const ModeStatistics& b = s.modes[0];
  EXPECT_EQ(b.played, 4u);
  EXPECT_EQ(b.won, 3u);
  EXPECT_EQ(b.streak, 1u);  // the loss ended a streak of two
  EXPECT_EQ(b.bestStreak, 2u);
  EXPECT_EQ(b.bestTenths, 80u);
  EXPECT_DOUBLE_EQ(WinRate(b), 75.0);
  // Wins alone are averaged: (120 + 80 + 100) / 3 = 100 tenths; counting the loss with its 50
  // would give 8.75 seconds.
  EXPECT_DOUBLE_EQ(AverageSeconds(b), 10.0);
  EXPECT_EQ(s.modes[1], (ModeStatistics{1, 0, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(WinRate(s.modes[1]), 0.0);
  EXPECT_DOUBLE_EQ(AverageSeconds(s.modes[3]), 0.0);  // nothing played: no division by 0
  // One list for all modes, without the losses: three wins of mode 0 and one of mode 2.
  ASSERT_EQ(s.wins.size(), 4u);
  EXPECT_EQ(s.wins[3], (WonGame{2, 2000, 150, 200, 0}));
  EXPECT_DOUBLE_EQ(ThreeBVPerSecond(150, 2000), 0.75);
  EXPECT_DOUBLE_EQ(Efficiency(150, 200), 0.75);
  EXPECT_DOUBLE_EQ(Efficiency(5, 0), 0.0);
  EXPECT_DOUBLE_EQ(ThreeBVPerSecond(5, 0), 0.0);
}

TEST(Statistics, KeepsTheLatestWinsOnly) {
  Statistics s;
  for (std::uint32_t i = 0; i < kKeptWins + 5; ++i) CountGame(s, Won(1, 100 + i, 30, 40));
  ASSERT_EQ(s.wins.size(), kKeptWins);
  // The times run from 100 up, so dropping the five oldest leaves 105 in front; the mode's own
  // count of wins is not cut.
  EXPECT_EQ(s.wins.front().tenths, 105u);
  EXPECT_EQ(s.modes[1].won, kKeptWins + 5);
}

TEST(StatisticsFile, RoundTripsAndLosesOnlyTheLinesThatAreDamaged) {
  Statistics s;
  CountGame(s, Won(0, 123, 11, 17));
  CountGame(s, Lost(0));
  CountGame(s, Won(3, 4, 1, 1));
  const std::string text = SerializeStatistics(s);
  EXPECT_EQ(ParseStatistics(text), s);
  EXPECT_EQ(text.substr(0, text.find('\n')), "sparkfuse-statistics 1");

  // None of these texts has the header line, and the parser reads them all the same. A bad line is
  // dropped whole and its neighbours stay: in the last case the mode line counts, the cut win does
  // not. 70000 is over the 65535 that a 16-bit 3BV can hold.
  struct Case {
    const char* name;
    std::string text;
    Statistics expected;
  } cases[] = {
      {"empty", "", {}},
      {"not ours", "\x89PNG\r\n\x1a\n", {}},
      {"windows line ends", "mode 1 2 1 0 1 50 50\r\nwin 1 50 3 4 0\r\n", {}},
      {"a mode that does not exist", "mode 4 2 1 0 1 50 50\n", {}},
      {"more won than played", "mode 0 1 2 0 1 50 50\n", {}},
      {"a field too many", "win 0 50 3 4 0 9\n", {}},
      {"a number too large", "win 0 50 70000 4 0\n", {}},
      {"cut in the middle", "mode 2 5 2 1 2 300 700\nwin 2 3", {}},
  };
  // Set by index, so a case put in before these shifts the numbers.
  cases[2].expected.modes[1] = {2, 1, 0, 1, 50, 50};
  cases[2].expected.wins = {{1, 50, 3, 4, 0}};
  cases[7].expected.modes[2] = {5, 2, 1, 2, 300, 700};
  for (const Case& c : cases) EXPECT_EQ(ParseStatistics(c.text), c.expected) << c.name;
}

TEST(SettingsFile, NoGuessingIsOffUnlessTheFileSaysOn) {
  EXPECT_FALSE(ParseSettings("").noGuess);
  EXPECT_FALSE(ParseSettings("noguess maybe\n").noGuess);
  EXPECT_TRUE(ParseSettings("noguess on").noGuess);
  // A line with an unknown key is skipped, and a \r before the newline does not spoil the value.
  EXPECT_TRUE(ParseSettings("colour red\r\nnoguess on\r\n").noGuess);
  EXPECT_FALSE(ParseSettings("noguess on\nnoguess off\n").noGuess);  // the last line counts
  for (bool on : {false, true}) EXPECT_EQ(ParseSettings(SerializeSettings({on})).noGuess, on);
}

}  // namespace
