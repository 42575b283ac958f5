// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/program_icon.h"
#include "core/window_icon.h"
#include "krt/game.h"
#include "krt/journal_program.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  core::SetDesktopId("org.minefieldcollection.Krt");
  // MF_RECORD / MF_REPLAY; a journal that cannot be replayed here ends the program.
  if (!core::journal::StartFromEnvironment(krt::JournalProgram())) return 2;
  return krt::GameMain();
}
