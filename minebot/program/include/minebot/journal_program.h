// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How minebot names itself in journals, and the files a replay must start from.
#include "core/journal.h"

namespace minebot {

// Journals replay only on a build with the same id: bump the number whenever the game
// plays differently on the same input (rules, timings, layouts, assets).
inline core::journal::Program JournalProgram() {
  return {.name = "minebot", .build = "minebot-1", .state_files = {"data/configs/Option.ini", "data/configs/Scores.ini"}};
}

}  // namespace minebot
