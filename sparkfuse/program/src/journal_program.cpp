/*
 * Removes the program's state files that a given journal does not name; a journal that cannot be
 * read or parsed removes nothing and yields false.
 */
#include "sparkfuse/journal_program.h"

#include <algorithm>

#include "common/files.h"
#include "common/paths.h"

namespace sparkfuse {

bool ForgetStateFilesTheJournalLacks(const std::filesystem::path& journal) {
  const auto text = common::ReadFile(journal);
  core::journal::Journal parsed;
  std::string error;
  if (!text || !core::journal::Parse(*text, &parsed, &error)) return false;
  for (const std::string& name : JournalProgram().state_files) {
    const bool named = std::any_of(parsed.files.begin(), parsed.files.end(), [&](const auto& f) {
      return common::SameNameIgnoringCase(f.path, name);
    });
    std::error_code ec;
    // A failed removal is ignored; the result stays true.
    if (!named) std::filesystem::remove(common::ResolveRead(name), ec);
  }
  return true;
}

}  // namespace sparkfuse
