// SPDX-License-Identifier: GPL-3.0-or-later
// Plays recorded in a window and replayed headless: the last frame and the files the
// game wrote must come out as they did in the recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/journal_replay.h"
#include "core/journal_run.h"
#include "core/testing.h"
#include "sparkfuse/analysis.h"
#include "sparkfuse/files.h"
#include "sparkfuse/game.h"
#include "sparkfuse/journal_program.h"

namespace {

MF_RECORDED_PLAYS_TEST(SparkfuseJournal, sparkfuse, "menus_lost", "won_record", "keyboard_won",
                       "chords_hint");

// The analysis of the play with chords and a hint, as `--analyse` prints it.
TEST(SparkfuseJournalAnalysis, JudgesEveryClickAndSumsUpTheGame) {
  core::testing::RunDir run(MF_RUN_DIR "/sparkfuse");
  ASSERT_TRUE(run.ok());
  const std::string journal = JOURNALS "/chords_hint.journal";
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(out);
  sparkfuse::StartAnalysis(out);
  auto replay =
      core::testing::ReplayJournal(journal, sparkfuse::JournalProgram(), sparkfuse::GameMain);
  sparkfuse::StartAnalysis(nullptr);
  ASSERT_TRUE(replay.ok) << replay.error;
  std::string text(1 << 16, '\0');
  std::rewind(out);
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  for (const char* line : {
           "game 1: Beginner\n",
           "  click 1 open (4,4): first opening, always safe\n",
           "  hint (0,0) (+10 sec)\n",
           "  click 2 open (0,0): forced guess, risk 11.1%\n",
           "  flag (0,1)\n",
           "  click 4 chord (1,0): safe by deduction\n",
           "  click 6 open (7,0): mistake: (7,2) was provably safe; risk 6.6%\n",
           "  won after 12.7 sec: 3BV 13, 3BV/s 1.02, clicks 21, efficiency 61.9%\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

// The statistics each recorded play leaves, counted by hand from its journal (the clicks
// that acted) and its board at the win (openings and numbers no opening reaches).
TEST(SparkfuseJournalStatistics, MatchAHandCountOfThreePlays) {
  struct Case {
    const char* journal;
    sparkfuse::WonGame win;
  } cases[] = {
      // 15 cell clicks, one opening and 14 lone numbers.
      {"won_record", {0, 98, 15, 15, 0}},
      // 20 openings by Space, four openings and 8 lone numbers.
      {"keyboard_won", {0, 88, 12, 20, 0}},
      // 16 openings, 2 flags and 3 chords; three openings and 10 lone numbers; the hint's
      // 10 s are in the time.
      {"chords_hint", {0, 127, 13, 21, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal);
    core::testing::RunDir run(MF_RUN_DIR "/sparkfuse");
    ASSERT_TRUE(run.ok());
    const std::string journal = std::string(JOURNALS "/") + c.journal + ".journal";
    auto replay =
        core::testing::ReplayJournal(journal, sparkfuse::JournalProgram(), sparkfuse::GameMain);
    ASSERT_TRUE(replay.ok) << replay.error;
    const sparkfuse::Statistics stats = sparkfuse::ReadStatistics(sparkfuse::kStatisticsFile);
    const sparkfuse::ModeStatistics& beginner = stats.modes[0];
    EXPECT_EQ(beginner.played, 1u);
    EXPECT_EQ(beginner.won, 1u);
    EXPECT_EQ(beginner.streak, 1u);
    EXPECT_EQ(beginner.bestStreak, 1u);
    EXPECT_EQ(beginner.bestTenths, c.win.tenths);
    EXPECT_EQ(beginner.wonTenths, c.win.tenths);
    ASSERT_EQ(stats.wins.size(), 1u);
    EXPECT_EQ(stats.wins[0], c.win);
    for (int mode = 1; mode < sparkfuse::kModeCount; ++mode)
      EXPECT_EQ(stats.modes[mode], sparkfuse::ModeStatistics{});
  }
}

}  // namespace
