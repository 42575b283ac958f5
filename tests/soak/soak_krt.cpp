// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on krt.
#include "common/files.h"
#include "krt/game.h"
#include "krt/journal_program.h"
#include "krt/setup.h"
#include "soak.h"

// Soaks krt for 1000 ticks of 11 ms by default, 11 s of game time, and parses its settings file
// after a run.
TEST(Soak, Krt) {
  soak::Run({.name = "krt",
             .entry = krt::GameMain,
             .journal = krt::JournalProgram(),
             .update_ms = 11,
             .check_files =
                 [] {
                   auto bytes = common::ReadFile(std::string(krt::kSetupPath));
                   // Fatal, so an unreadable file is never dereferenced below and soak::Run starts
                   // no further run.
                   ASSERT_TRUE(bytes);
                   EXPECT_TRUE(krt::ParseSettings(*bytes)) << *bytes;
                 }},
            1000);
}
