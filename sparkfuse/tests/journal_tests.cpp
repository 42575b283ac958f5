// SPDX-License-Identifier: GPL-3.0-or-later
// Plays recorded in a window and replayed headless: the last frame and the files the
// game wrote must come out as they did in the recording.
#include <gtest/gtest.h>

#include <string>

#include "core/golden.h"
#include "core/journal_run.h"
#include "core/testing.h"
#include "sparkfuse/journal_program.h"
#include "sparkfuse/game.h"

namespace {

class SparkfuseJournal : public ::testing::TestWithParam<const char*> {};

TEST_P(SparkfuseJournal, ReplaysToTheRecordedEndWithTheRecordedPictureAndFiles) {

  core::testing::RunDir run(MF_RUN_DIR "/sparkfuse");
  ASSERT_TRUE(run.ok());
  const std::string base = std::string(JOURNALS "/") + GetParam();
  auto replay = core::testing::ReplayJournal(base + ".journal", sparkfuse::JournalProgram(), sparkfuse::GameMain);
  ASSERT_TRUE(replay.ok) << replay.error;
  EXPECT_EQ(core::testing::CompareWithGolden(base + ".png", replay.width, replay.height,
                                             replay.last_frame),
            "");
  EXPECT_EQ(core::testing::CompareStateFiles(base + ".files", replay.program), "");
}

INSTANTIATE_TEST_SUITE_P(Recorded, SparkfuseJournal, ::testing::Values("menus_lost", "won_record"));

}  // namespace
