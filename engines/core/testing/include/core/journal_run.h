// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A journal replayed headless inside a test, for its frame hashes, its last frame and the
// files it wrote.
//
//   core::testing::RunDir dir(MF_RUN_DIR "/krt");
//   auto run = core::testing::ReplayJournal(JOURNALS "/won.journal", krt::JournalProgram(),
//                                           krt::GameMain);
//   ASSERT_TRUE(run.ok) << run.error;
//   EXPECT_EQ(core::testing::CompareWithGolden(JOURNALS "/won.png", run.width, run.height,
//                                              run.last_frame), "");
//   EXPECT_EQ(core::testing::CompareStateFiles(JOURNALS "/won.files", run.program), "");
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/journal.h"

namespace core::testing {

struct JournalRun {
  bool ok = false;  // the journal was accepted and the game ran to its end
  std::string error;
  int exit_code = 0;
  std::vector<std::uint64_t> hashes;  // one per presented frame
  std::vector<std::uint32_t> last_frame;
  int width = 0, height = 0;
  core::journal::Program program;
};

// Replays `journal` with the game's entry function in the working directory (a RunDir),
// headless, until the journal ends (the game quitting or the last iteration run).
JournalRun ReplayJournal(const std::filesystem::path& journal,
                         const core::journal::Program& program, std::function<int()> entry);

// Empty when every state file of `program` in the working directory equals the file of
// the same name under `expected` (or is missing in both); otherwise what differs. With
// MF_UPDATE_GOLDEN=1 the expected files are rewritten instead.
std::string CompareStateFiles(const std::filesystem::path& expected,
                              const core::journal::Program& program);

}  // namespace core::testing
