// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's files on disk. Paths are game paths ("top.spf"), resolved case-insensitively
// through the path layer, so an installed game keeps them in the player's folder. Every
// write is atomic: the old file stays whole when a write fails.
#include <string>
#include <string_view>

#include "sparkfuse/best_times.h"
#include "sparkfuse/nfa_font.h"
#include "sparkfuse/settings.h"
#include "sparkfuse/statistics.h"

namespace sparkfuse {

// A missing or unreadable file reads as kNoBestTime everywhere.
BestTimes ReadBestTimes(std::string_view path);
bool WriteBestTimes(std::string_view path, const BestTimes& times, std::string* error = nullptr);

// A missing or damaged file gives the defaults, or what of it still reads.
Settings ReadSettings(std::string_view path);
bool WriteSettings(std::string_view path, const Settings& settings, std::string* error = nullptr);
Statistics ReadStatistics(std::string_view path);
bool WriteStatistics(std::string_view path, const Statistics& stats, std::string* error = nullptr);

enum class FontLoad { kOk, kMissing, kNoGlyphs };
// Reads `path` into `font`; the texture is kept. kMissing: no readable file (the font is
// cleared). kNoGlyphs: the file was read but no text could be seen with it.
FontLoad LoadFont(BitmapFont& font, std::string_view path, std::string* error = nullptr);

}  // namespace sparkfuse
