// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How sparkfuse names itself in journals, and the files a replay must start from.
#include "core/journal.h"

namespace sparkfuse {

// Journals replay only on a build with the same id: bump the number whenever the game
// plays differently on the same input (rules, timings, layouts, assets).
inline core::journal::Program JournalProgram() {
  return {.name = "sparkfuse",
          .build = "sparkfuse-1",
          .state_files = {"top.spf", "settings.spf", "stats.spf"}};
}

}  // namespace sparkfuse
