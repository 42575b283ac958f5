// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How loco_z47 names itself in journals, and the files a replay must start from.
#include "core/journal.h"

namespace loco_z47 {

// Journals replay only on a build with the same id: bump the number whenever the game
// plays differently on the same input (rules, timings, layouts, assets).
inline core::journal::Program JournalProgram() {
  return {.name = "loco_z47", .build = "loco_z47-1", .state_files = {"top.txt"}};
}

}  // namespace loco_z47
