// SPDX-License-Identifier: GPL-3.0-or-later
#include "loco_z47/scores_file.h"

#include "common/files.h"
#include "common/i18n.h"
#include "common/paths.h"

namespace loco_z47 {

using common::i18n::Fill;
using common::i18n::Tr;

// Moves the score table between disk and memory, leaving the text format to ParseScores and
// SerializeScores. Each failure returns false and, if the caller passed an error pointer, leaves a
// message there that starts with the path.
bool LoadScores(TTopLines& lines, std::string* error, std::string_view path) {
  const common::FileLoad file = common::LoadFile(common::ResolveRead(path));
  if (file.status == common::FileLoad::Status::kMissing) {
    if (error) *error = Fill(Tr("%1: the file is missing"), {path});
    return false;
  }
  if (!file.loaded()) {
    if (error) *error = Fill(Tr("%1: the file cannot be read"), {path});
    return false;
  }
  std::string why;
  if (!ParseScores(file.bytes, lines, &why)) {
    if (error) *error = std::string(path) + ": " + why;
    return false;
  }
  return true;
}

bool SaveScores(TTopLines& lines, std::string* error, std::string_view path) {
  // Serializing also ends any entry still being typed, so `lines` can change even when the write
  // then fails.
  const std::string text = SerializeScores(lines);
  std::string why;
  if (!common::WriteFileAtomic(common::ResolveWrite(path), text, &why)) {
    if (error) *error = Fill(Tr("%1: the file cannot be written (%2)"), {path, why});
    return false;
  }
  return true;
}

}  // namespace loco_z47
