// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/files.h"

#include "common/files.h"
#include "common/i18n.h"
#include "common/paths.h"

namespace minebot {
namespace {

using common::i18n::Fill;
using common::i18n::Tr;

// Moves settings, scores and levels between disk and the game's structures. Paths go through
// ResolveRead or ResolveWrite, while the conversion itself is left to the FromIni, ToIni and parse
// functions. The ini functions share the caller's single document, so each one loads the file it
// needs first and relies on nothing left from an earlier call.
void Load(common::IniDocument& ini, std::string_view path) {
  ini.LoadFromFile(common::ResolveRead(path));
}

bool Save(const common::IniDocument& ini, std::string_view path, std::string* error) {
  return ini.SaveToFile(common::ResolveWrite(path), error);
}

// A text file parsed by `parse`; `what` names it in the message when it cannot be read,
// and every message starts with its path.
template <typename Parse>
LoadResult ParseFile(std::string_view path, std::string_view what, Parse parse) {
  auto text = common::ReadFile(common::ResolveRead(path));
  if (!text) return LoadResult{false, Fill(Tr("не удалось прочитать %1 %2"), {Tr(what), path})};
  LoadResult r = parse(*text);
  // Parsers see only the text, so the path is put in front of their message here.
  if (!r) r.message = std::string(path) + ": " + r.message;
  return r;
}

}  // namespace

Options ReadOptions(common::IniDocument& ini) {
  Load(ini, kOptionsReadPath);
  return OptionsFromIni(ini);
}

GuiColours ReadColours(common::IniDocument& ini) {
  Load(ini, kColoursPath);
  return ColoursFromIni(ini);
}

std::uint8_t ReadEventCount(common::IniDocument& ini) {
  Load(ini, kEventsPath);
  return EventCountFromIni(ini);
}

ScoreTable ReadScores(common::IniDocument& ini) {
  Load(ini, kScoresReadPath);
  return ScoresFromIni(ini);
}

std::string LevelPath(common::IniDocument& ini, int n) {
  Load(ini, kEventsPath);
  return LevelPathFromIni(ini, n);
}

bool WriteOptions(common::IniDocument& ini, const Options& options, std::string* error) {
  // Loading before writing keeps whatever else the file holds, since the whole document is saved,
  // not just the options.
  Load(ini, kOptionsReadPath);
  OptionsToIni(ini, options);
  return Save(ini, kOptionsWritePath, error);
}

bool WriteScores(common::IniDocument& ini, const ScoreTable& table, std::string* error) {
  // The document may still hold another file, as it does when QuitProc has just written the
  // options.
  Load(ini, kScoresWritePath);
  ScoresToIni(ini, table);
  return Save(ini, kScoresWritePath, error);
}

LoadResult LoadLevel(TField& field, std::string_view path) {
  return ParseFile(path, "уровень",
                   [&field](std::string_view text) { return LoadLevelFromText(field, text); });
}

LoadResult ReadTileList(std::string_view path, TileList& out) {
  return ParseFile(path, "список текстур",
                   [&out](std::string_view text) { return ParseTileList(text, out); });
}

LoadResult StartLevel(Campaign& campaign, TField& field, common::IniDocument& ini,
                      bool keepOrigin) {
  // The request is cleared before anything can fail, so it does not outlive this attempt.
  campaign.restartRequested = false;
  std::string path = LevelPath(ini, campaign.eventNumber);
  if (path.empty())
    return LoadResult{
        false, Fill(Tr("в списке уровней нет уровня %1"), {std::to_string(campaign.eventNumber)})};
  LoadResult r = LoadLevel(field, path);
  // A replay passes keepOrigin and leaves the view where the player had it; a new level is placed
  // at its start.
  if (r && !keepOrigin) PlaceAtStart(field);
  return r;
}

}  // namespace minebot
