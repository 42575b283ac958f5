// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>

#include "common/program_icon.h"
#include "core/window_icon.h"
#include "sparkfuse/analysis.h"
#include "sparkfuse/game.h"
#include "sparkfuse/journal_program.h"

int main(int argc, char** argv) {
  core::SetWindowIcon(common::ProgramIcon());
  core::SetDesktopId("org.minefieldcollection.Sparkfuse");
  // MF_RECORD / MF_REPLAY; a journal that cannot be replayed here ends the program.
  if (!core::journal::StartFromEnvironment(sparkfuse::JournalProgram())) return 2;
  // --analyse (with MF_REPLAY): each click of the replayed play with its verdict.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--analyse") sparkfuse::StartAnalysis(stdout);
  return sparkfuse::GameMain();
}
