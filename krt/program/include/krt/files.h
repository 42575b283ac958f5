// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files on disk. The rules turn their bytes into settings and levels and back;
// reading, writing and replacing the files is the program's part.
#include <string>
#include <string_view>

#include "common/random.h"
#include "krt/game_map.h"
#include "krt/setup.h"

namespace krt {

struct TSettingsLoad {
  TSettings Settings;
  bool Rewritten = false;  // defaults were used and written to the file
  bool WriteFailed = false;
  std::string Error;  // why the rewrite failed
};

// Reads `path`. A missing, unreadable or foreign file gives the defaults, which are then
// written to `path`; a failed write is reported in the result, the defaults still hold.
TSettingsLoad ReadSettings(std::string_view path);

// Creates or replaces `path` atomically. False, with a message in `error`, on failure.
bool WriteSettings(const TSettings& settings, std::string_view path, std::string* error = nullptr);

// Reads the map file `path` and sets the level up. On a read failure nothing changes.
bool LoadLevel(TMap& map, std::string_view path, TMapOptions& options, common::Rng& rng,
               std::string* error = nullptr);

}  // namespace krt
