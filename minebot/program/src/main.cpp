// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/program_icon.h"
#include "core/window_icon.h"
#include "minebot/game.h"
#include "minebot/journal_program.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  core::SetDesktopId("org.minefieldcollection.Minebot");
  // MF_RECORD / MF_REPLAY; a journal that cannot be replayed here ends the program.
  if (!core::journal::StartFromEnvironment(minebot::JournalProgram())) return 2;
  return minebot::GameMain();
}
