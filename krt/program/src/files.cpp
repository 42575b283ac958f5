// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt/files.h"

#include "common/files.h"
#include "common/paths.h"
#include "map/map.h"

namespace krt {

// Connects the game's settings and levels to files on disk. When the settings file cannot be
// loaded or parsed, the defaults of TSettings are used and written straight back, and Rewritten
// and WriteFailed tell the caller so. LoadLevel sets up the map only after its file has been read.
TSettingsLoad ReadSettings(std::string_view path) {
  TSettingsLoad load;
  const common::FileLoad file = common::LoadFile(common::ResolveRead(path));
  if (file.loaded()) {
    if (auto parsed = ParseSettings(file.bytes)) {
      load.Settings = *parsed;
      return load;
    }
  }
  load.Rewritten = true;
  load.WriteFailed = !WriteSettings(load.Settings, path, &load.Error);
  return load;
}

bool WriteSettings(const TSettings& settings, std::string_view path, std::string* error) {
  return common::WriteFileAtomic(common::ResolveWrite(path), SettingsText(settings), error);
}

bool LoadLevel(TMap& map, std::string_view path, TMapOptions& options, common::Rng& rng,
               std::string* error) {
  map::TMapFile file;
  if (!map::ReadMapFile(path, file, error)) return false;
  SetUpLevel(map, file, options, rng);
  return true;
}

}  // namespace krt
