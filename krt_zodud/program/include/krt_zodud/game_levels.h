// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor installed beside the game: its maps go to the game's own per-user maps
// folder, and a map saved there can join the game's level list (the player's copy of
// Data\Maps\Maps.TXT, which the game reads before the installed one).
#include <filesystem>
#include <optional>
#include <string>

#include "map/levels.h"

namespace krt_zodud {

// The game's per-user Data/Maps folder when the editor runs installed (its own per-user
// folder is named); empty from a build tree.
std::filesystem::path GameMapsFolder();

// The level a map saved at `mapPath` would be in the game, named after the file: nullopt
// when the map is not in GameMapsFolder(), the game's list already names it, or its name
// cannot be written in the list's code page.
std::optional<map::TLevel> NewGameLevel(const std::filesystem::path& mapPath);

// Adds `level` at the end of the player's copy of the game's level list, made from the
// installed list the first time. False, with the reason in `error`, when it cannot be
// written.
bool AddGameLevel(const map::TLevel& level, std::string* error);

}  // namespace krt_zodud
