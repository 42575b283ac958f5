// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on sparkfuse.
#include "common/files.h"
#include "soak.h"
#include "sparkfuse/best_times.h"
#include "sparkfuse/game.h"
#include "sparkfuse/journal_program.h"

// Soaks sparkfuse for 2000 ticks of 30 ms by default, 60 s of game time; ten ticks make 300 ms, so
// soak::Run caps the frame at 200 ms.
TEST(Soak, Sparkfuse) {
  soak::Run({.name = "sparkfuse",
             .entry = sparkfuse::GameMain,
             .journal = sparkfuse::JournalProgram(),
             .update_ms = 30,
             .check_files =
                 [] {
                   auto bytes = common::ReadFile(sparkfuse::kBestTimesFile);
                   ASSERT_TRUE(bytes);
                   // Only the length is compared; the times inside are not parsed.
                   EXPECT_EQ(bytes->size(), sparkfuse::kBestTimesBytes);
                 }},
            2000);
}
