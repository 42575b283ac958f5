// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal_replay.h"

#include <string>

#include "core/golden.h"
#include "core/journal_run.h"
#include "core/testing.h"

namespace core::testing {

// Replays a play in a scratch copy of the game's folder, then checks its last frame against the
// kept picture and its state files against the kept ones.
void RecordedPlay::ExpectReplaysAsRecorded(const std::filesystem::path& run_root,
                                           const std::filesystem::path& journals,
                                           const core::journal::Program& program,
                                           std::function<int()> entry) {
  RunDir run(run_root / program.name);
  ASSERT_TRUE(run.ok());
  const std::string base = (journals / GetParam()).string();
  auto replay = ReplayJournal(base + ".journal", program, std::move(entry));
  // A failed replay stops here; past it both checks run, so one run can report picture and files.
  ASSERT_TRUE(replay.ok) << replay.error;
  EXPECT_EQ(CompareWithGolden(base + ".png", replay.width, replay.height, replay.last_frame), "");
  EXPECT_EQ(CompareStateFiles(base + ".files", replay.program), "");
}

}  // namespace core::testing
