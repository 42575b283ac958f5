// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on loco_z47.
#include "loco_z47/frame.h"
#include "loco_z47/journal_program.h"
#include "loco_z47/scores_file.h"
#include "soak.h"

// Soaks loco_z47 for 5000 ticks of 10 ms by default, 50 s of game time, then has the game's own
// loader read the scores.
TEST(Soak, LocoZ47) {
  soak::Run({.name = "loco_z47",
             .entry = loco_z47::GameMain,
             .journal = loco_z47::JournalProgram(),
             .update_ms = 10,
             .check_files =
                 [] {
                   loco_z47::TTopLines lines;
                   std::string error;
                   // Not fatal: the loader's reason is reported and the soak may go on to another
                   // run.
                   EXPECT_TRUE(loco_z47::LoadScores(lines, &error)) << error;
                 }},
            5000);
}
