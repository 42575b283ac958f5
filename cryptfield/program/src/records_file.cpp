// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/records_file.h"

#include <filesystem>

#include "common/files.h"
#include "common/paths.h"

namespace cryptfield {

// Moves a level's record table between its file and a list of lines. A file that cannot be loaded
// yields the default lines, with `exists` (may be null) set to false.
std::vector<std::string> LoadRecords(Level level, bool* exists) {
  const common::FileLoad file = common::LoadFile(common::ResolveRead(RecordsFileName(level)));
  if (exists) *exists = file.loaded();
  if (!file.loaded()) return DefaultRecordLines(level);
  return ParseRecords(file.bytes, level);
}

bool SaveRecords(Level level, const std::vector<std::string>& lines, std::string* error) {
  std::filesystem::path path = common::ResolveWrite(RecordsFileName(level));
  std::error_code ec;
  // Passing `ec` keeps this from throwing; the result comes from the write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  return common::WriteFileAtomic(path, SerializeRecords(lines), error);
}

}  // namespace cryptfield
