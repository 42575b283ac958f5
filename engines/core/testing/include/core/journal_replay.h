// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test every game gives its recorded plays: a play recorded in a window and replayed
// headless must end on the recorded last frame, having written the recorded files.
//
//   MF_RECORDED_PLAYS_TEST(KrtJournal, krt, "play_life_lost", "menus_won");
//
// declares Recorded/KrtJournal.ReplaysToTheRecordedEndWithTheRecordedPictureAndFiles/"..."
// for each play, over krt::JournalProgram() and krt::GameMain. The test target defines
// MF_RUN_DIR (the runtime folders) and JOURNALS (where the plays are kept).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/journal.h"

namespace core::testing {

// The parameter names a play: NAME.journal, with NAME.png (its last frame) and NAME.files
// (the files it wrote) beside it.
class RecordedPlay : public ::testing::TestWithParam<const char*> {
 protected:
  // Replays the play from `journals` inside a copy of the game's runtime folder, the one
  // named after the program under `run_root`.
  void ExpectReplaysAsRecorded(const std::filesystem::path& run_root,
                               const std::filesystem::path& journals,
                               const core::journal::Program& program, std::function<int()> entry);
};

}  // namespace core::testing

#define MF_RECORDED_PLAYS_TEST(Suite, game, ...)                                           \
  using Suite = ::core::testing::RecordedPlay;                                             \
  TEST_P(Suite, ReplaysToTheRecordedEndWithTheRecordedPictureAndFiles) {                   \
    ExpectReplaysAsRecorded(MF_RUN_DIR, JOURNALS, game::JournalProgram(), game::GameMain); \
  }                                                                                        \
  INSTANTIATE_TEST_SUITE_P(Recorded, Suite, ::testing::Values(__VA_ARGS__))
