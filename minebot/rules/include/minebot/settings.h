// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option, colour, events and scores files of minebot, as INI documents (loaded and
// saved by the program). Texts are code page 1251 in the files and UTF-8 in memory.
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

// The files' contents in a loaded document; a missing key reads as empty or 0.
Options OptionsFromIni(const common::IniDocument& ini);
void OptionsToIni(common::IniDocument& ini, const Options& options);
GuiColours ColoursFromIni(const common::IniDocument& ini);
std::uint8_t EventCountFromIni(const common::IniDocument& ini);
// Path of level n of the campaign in the events document; empty when it names none.
std::string LevelPathFromIni(const common::IniDocument& ini, int n);
ScoreTable ScoresFromIni(const common::IniDocument& ini);
void ScoresToIni(common::IniDocument& ini, const ScoreTable& table);

// Puts (name, value) at the first place whose value it reaches; the last entry drops out.
// A new result ties above an equal old one. Nothing changes when it reaches no place.
void InsertScore(ScoreTable& table, std::string_view name, std::int32_t value);

}  // namespace minebot
