// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/program_icon.h"
#include "core/window_icon.h"
#include "loco_z47/frame.h"
#include "loco_z47/journal_program.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  core::SetDesktopId("org.minefieldcollection.LocoZ47");
  // MF_RECORD / MF_REPLAY; a journal that cannot be replayed here ends the program.
  if (!core::journal::StartFromEnvironment(loco_z47::JournalProgram())) return 2;
  return loco_z47::GameMain();
}
