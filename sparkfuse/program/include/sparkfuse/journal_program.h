#pragma once
// How sparkfuse names itself in journals, and the files a replay must start from.
#include <filesystem>

#include "core/journal.h"

namespace sparkfuse {

// Journals replay only on a build with the same id: bump the number whenever the game
// plays differently on the same input (rules, timings, layouts, assets).
inline core::journal::Program JournalProgram() {
  return {.name = "sparkfuse",
          .build = "sparkfuse-1",
          .state_files = {"top.spf", "settings.spf", "stats.spf"}};
}

// A journal recorded before the game kept a file starts without it: the replay removes
// what the player's folder holds of the state files the journal does not name (so a
// player's own settings cannot change an older recording's boards). False when the
// journal cannot be read; the replay itself then says why.
bool ForgetStateFilesTheJournalLacks(const std::filesystem::path& journal);

}  // namespace sparkfuse
