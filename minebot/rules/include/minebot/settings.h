// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option, colour, events and scores files of minebot. Each operation works on the
// one INI document the caller hands in, the way the engine holds one document at a time:
// loading a file replaces the document, saving writes it out atomically. Texts are code
// page 1251 in the files and UTF-8 in memory.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini.h"

namespace minebot {

inline constexpr std::string_view kOptionsReadPath = "data\\configs\\option.ini";
inline constexpr std::string_view kOptionsWritePath = "data\\configs\\Option.ini";
inline constexpr std::string_view kColoursPath = "data/configs/Colors.ini";
inline constexpr std::string_view kEventsPath = "data/configs/Events.ini";
inline constexpr std::string_view kScoresReadPath = "data/configs/Scores.ini";
inline constexpr std::string_view kScoresWritePath = "data\\configs\\Scores.ini";

constexpr int kScoreEntries = 8;
constexpr int kMaxNameLength = 10;  // characters, the menu's edit box

struct Options {
  std::string playerName;
  bool soundOn = false;
  bool fullScreen = false;
};

// COLOR, BORDER, DISABLED, FOCUSED, MOUSEIN, PRESSED.
using GuiColours = std::array<std::uint32_t, 6>;

struct tScore {
  std::string name;
  std::int32_t value = 0;
  friend bool operator==(const tScore&, const tScore&) = default;
};
using ScoreTable = std::array<tScore, kScoreEntries>;  // [0] is the best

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

// The same on a document already loaded, for callers that hold their own.
Options OptionsFromIni(const common::IniDocument& ini);
void OptionsToIni(common::IniDocument& ini, const Options& options);
ScoreTable ScoresFromIni(const common::IniDocument& ini);
void ScoresToIni(common::IniDocument& ini, const ScoreTable& table);

// Puts (name, value) at the first place whose value it reaches; the last entry drops out.
// A new result ties above an equal old one. Nothing changes when it reaches no place.
void InsertScore(ScoreTable& table, std::string_view name, std::int32_t value);

}  // namespace minebot
