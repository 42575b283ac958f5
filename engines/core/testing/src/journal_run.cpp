// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journal_run.h"

#include <cstdlib>

#include "common/files.h"
#include "common/paths.h"
#include "core/testing.h"

namespace core::testing {

// Runs a recorded journal through a headless GameSession and collects the frames and result of the
// run, then compares the files it wrote with kept copies. CompareStateFiles must be called in the
// working directory of the replay, since that is where the written files are looked up.
JournalRun ReplayJournal(const std::filesystem::path& journal,
                         const core::journal::Program& program, std::function<int()> entry) {
  JournalRun run;
  run.program = program;
  core::journal::ReplayOptions options;
  options.headless = true;
  options.keep_hashes = true;
  options.keep_last_frame = true;
  if (!core::journal::StartReplay(journal, program, options, &run.error)) return run;
  {
    GameSession game(std::move(entry));
    if (game.Start()) {
      // Each iteration is the journal's; the session's own clock steps are overridden.
      while (game.Running() && !core::journal::ReplayFinished()) game.Redraw(64);
      // At the default 16 ms step this allows 63 more iterations, as t runs 0, 16 and so on to
      // 992.
      if (!game.WaitForExit(1000)) run.error = "the game did not end with its journal";
    }
    run.exit_code = game.ExitCode();
  }
  // The session's destructor has joined the game's thread by now, so nothing adds frames while
  // they are read.
  run.hashes = core::journal::FrameHashes();
  run.last_frame = core::journal::LastFrame(&run.width, &run.height);
  run.ok = run.error.empty() && core::journal::ReplayFinished();
  if (run.error.empty() && !run.ok) run.error = "the game ended before its journal";
  core::journal::Stop();
  return run;
}

std::string CompareStateFiles(const std::filesystem::path& expected,
                              const core::journal::Program& program) {
  const char* update = std::getenv("MF_UPDATE_GOLDEN");
  std::string report;
  for (const std::string& name : program.state_files) {
    auto actual = common::ReadFile(common::ResolveRead(name));
    auto want_path = expected / name;
    if (update && *update && std::string(update) != "0") {
      std::error_code ec;
      if (actual) {
        std::filesystem::create_directories(want_path.parent_path(), ec);
        common::WriteFileAtomic(want_path, *actual);
      } else {
        // A file this run did not write must be missing from the kept set too.
        std::filesystem::remove(want_path, ec);
      }
      continue;
    }
    auto want = common::ReadFile(want_path);
    // Two missing files compare equal, so a file is reported only when one side lacks it or the
    // bytes differ.
    if (actual != want)
      report += name + (want ? (actual ? " differs from " : " was not written, unlike ")
                             : " was written, unlike ") +
                want_path.string() + "\n";
  }
  return report;
}

}  // namespace core::testing
