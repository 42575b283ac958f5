// SPDX-License-Identifier: GPL-3.0-or-later
#include "krt_zodud/game_levels.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/paths.h"

namespace krt_zodud {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGame = "krt";
constexpr std::string_view kMapsFolder = "Data\\Maps\\";

// The launchers name each program's folder "collection/program", side by side.
fs::path GameUserFolder() {
  const fs::path mine = common::PerUserFolder();
  return mine.empty() ? fs::path() : mine.parent_path() / kGame;
}

// The game's list as it stands: the player's copy, else the installed one (the editor
// runs in its data folder, beside the game's). Every pair is kept, even one whose map
// is missing now: the list is the player's.
std::vector<map::TLevel> CurrentGameLevels() {
  const auto all = [](std::string_view) { return true; };
  for (const fs::path& base : {GameUserFolder(), fs::current_path().parent_path() / kGame}) {
    if (auto text = common::ReadFile(common::ResolveIn(base, map::kLevelListPath)))
      return map::ParseLevelList(*text, all);
  }
  return {map::TLevel{}};
}

}  // namespace

fs::path GameMapsFolder() {
  const fs::path game = GameUserFolder();
  return game.empty() ? fs::path() : game / "Data" / "Maps";
}

std::optional<map::TLevel> NewGameLevel(const fs::path& mapPath) {
  const fs::path folder = GameMapsFolder();
  std::error_code ec;
  if (folder.empty() || !fs::equivalent(mapPath.parent_path(), folder, ec)) return std::nullopt;
  const std::string name = mapPath.filename().string();
  if (common::Cp1251ToUtf8(common::Utf8ToCp1251(name)) != name) return std::nullopt;
  map::TLevel level{std::string(kMapsFolder) + name, mapPath.stem().string()};
  const std::vector<map::TLevel> levels = CurrentGameLevels();
  for (std::size_t i = 1; i < levels.size(); ++i) {
    std::string listed = levels[i].FileName;
    for (char& c : listed)
      if (c == '/') c = '\\';
    if (common::SameNameIgnoringCase(listed, level.FileName)) return std::nullopt;
  }
  return level;
}

bool AddGameLevel(const map::TLevel& level, std::string* error) {
  std::vector<map::TLevel> levels = CurrentGameLevels();
  levels.push_back(level);
  const fs::path list = common::ResolveIn(GameUserFolder(), map::kLevelListPath);
  std::error_code ec;
  fs::create_directories(list.parent_path(), ec);
  return common::WriteFileAtomic(list, map::FormatLevelList(levels), error);
}

}  // namespace krt_zodud
