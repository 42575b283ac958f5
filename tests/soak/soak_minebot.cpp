// The monkey player on minebot.
#include "common/ini.h"
#include "minebot/game.h"
#include "minebot/journal_program.h"
#include "minebot/settings.h"
#include "soak.h"

TEST(Soak, Minebot) {
  soak::Run({.name = "minebot",
             .entry = minebot::GameMain,
             .journal = minebot::JournalProgram(),
             .run_dir = MF_RUN_DIR "/minebot",
             .width = minebot::W,
             .height = minebot::H,
             .update_ms = minebot::kUpdateMs,
             .check_files =
                 [] {
                   common::IniDocument ini;
                   const minebot::ScoreTable table = minebot::ReadScores(ini);
                   for (std::size_t i = 1; i < table.size(); ++i)
                     EXPECT_GE(table[i - 1].value, table[i].value) << i;
                   minebot::ReadOptions(ini);
                 }},
            1000);
}
