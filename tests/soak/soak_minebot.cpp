// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on minebot.
#include "common/ini.h"
#include "minebot/files.h"
#include "minebot/game.h"
#include "minebot/journal_program.h"
#include "soak.h"

// Soaks minebot for 1000 update ticks by default; after a run its scores and options are read
// through one shared IniDocument.
TEST(Soak, Minebot) {
  soak::Run({.name = "minebot",
             .entry = minebot::GameMain,
             .journal = minebot::JournalProgram(),
             .update_ms = minebot::kUpdateMs,
             .check_files =
                 [] {
                   common::IniDocument ini;
                   const minebot::ScoreTable table = minebot::ReadScores(ini);
                   // Starts at 1 to keep i - 1 in range; ties pass, so 50, 50, 30 is accepted
                   // while 30, 50 fails at i = 1.
                   for (std::size_t i = 1; i < table.size(); ++i)
                     EXPECT_GE(table[i - 1].value, table[i].value) << i;
                   minebot::ReadOptions(ini);
                 }},
            1000);
}
