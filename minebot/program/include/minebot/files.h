// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files on disk. The rules turn the texts and INI documents into options,
// scores and levels and back; loading and saving the files is the program's part. Each
// INI operation works on the one document the caller hands in, the way the engine holds
// one document at a time: loading a file replaces the document, saving writes it out
// atomically.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini.h"
#include "minebot/campaign.h"
#include "minebot/field.h"
#include "minebot/level_files.h"
#include "minebot/settings.h"

namespace minebot {

// The files, through `ini`. A missing file reads as an empty document.
Options ReadOptions(common::IniDocument& ini);
GuiColours ReadColours(common::IniDocument& ini);
std::uint8_t ReadEventCount(common::IniDocument& ini);
ScoreTable ReadScores(common::IniDocument& ini);
// Path of level n of the campaign; empty when the events file names none.
std::string LevelPath(common::IniDocument& ini, int n);
// Keep the other keys of the files; false with `error` filled when the write failed (the
// old file is then unchanged).
bool WriteOptions(common::IniDocument& ini, const Options& options, std::string* error = nullptr);
bool WriteScores(common::IniDocument& ini, const ScoreTable& table, std::string* error = nullptr);

// A level file named as the game names it ("data\levels\1.txt"), read into `field` as
// LoadLevelFromText does; a message names the file.
LoadResult LoadLevel(TField& field, std::string_view path);
LoadResult ReadTileList(std::string_view path, TileList& out);

// Loads level `eventNumber` named by the events file (read through `ini`) into the field
// and places the field with PlaceAtStart. `keepOrigin` keeps the field where it was (a
// level played again).
LoadResult StartLevel(Campaign& campaign, TField& field, common::IniDocument& ini,
                      bool keepOrigin = false);

}  // namespace minebot
