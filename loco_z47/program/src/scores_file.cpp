#include "loco_z47/scores_file.h"

#include "common/files.h"
#include "common/paths.h"

namespace loco_z47 {

bool LoadScores(TTopLines& lines, std::string* error, std::string_view path) {
  const common::FileLoad file = common::LoadFile(common::ResolveRead(path));
  if (file.status == common::FileLoad::Status::kMissing) {
    if (error) *error = std::string(path) + ": the file is missing";
    return false;
  }
  if (!file.loaded()) {
    if (error) *error = std::string(path) + ": the file cannot be read";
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
  const std::string text = SerializeScores(lines);
  std::string why;
  if (!common::WriteFileAtomic(common::ResolveWrite(path), text, &why)) {
    if (error) *error = std::string(path) + ": the file cannot be written (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace loco_z47
