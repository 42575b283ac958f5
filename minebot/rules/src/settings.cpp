// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/cp1251.h"

namespace minebot {
namespace {

// OptionsFromIni compares with exactly "true", so this spelling has to stay; a missing key or
// "True" reads as off.
const char* Bool(bool b) {
  return b ? "true" : "false";
}

// Keys count from 1 and the table from 0: table[0] is kept under SCORE1NAME and SCORE1VALUE.
std::string ScoreKey(int i, const char* what) {
  return "SCORE" + std::to_string(i) + what;
}

// A whole decimal integer; 0 for anything else, as for a missing key.
std::int32_t StrToInt(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(begin, &end, 10);
  // Text without a number leaves end at begin, and "12x" leaves end at the x; both give 0, as does
  // a value outside 32 bits.
  if (end == begin || *end != '\0' || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return 0;
  return static_cast<std::int32_t>(n);
}

}  // namespace

Options OptionsFromIni(const common::IniDocument& ini) {
  Options o;
  o.playerName = common::Cp1251ToUtf8(ini.ReadString("PLAYER", "NAME"));
  o.soundOn = ini.ReadString("SOUND", "ENABLE") == "true";
  o.fullScreen = ini.ReadString("RES", "FULLSCR") == "true";
  return o;
}

void OptionsToIni(common::IniDocument& ini, const Options& options) {
  ini.WriteString("PLAYER", "NAME", common::Utf8ToCp1251(options.playerName));
  ini.WriteString("SOUND", "ENABLE", Bool(options.soundOn));
  ini.WriteString("RES", "FULLSCR", Bool(options.fullScreen));
}

// Keeps the order of the file and sorts nothing, while InsertScore counts on the best entry coming
// first.
ScoreTable ScoresFromIni(const common::IniDocument& ini) {
  ScoreTable table;
  for (int i = 1; i <= kScoreEntries; ++i) {
    tScore& s = table[static_cast<std::size_t>(i - 1)];
    s.name = common::Cp1251ToUtf8(ini.ReadString("SCORE", ScoreKey(i, "NAME")));
    s.value = StrToInt(ini.ReadString("SCORE", ScoreKey(i, "VALUE")));
  }
  return table;
}

void ScoresToIni(common::IniDocument& ini, const ScoreTable& table) {
  for (int i = 1; i <= kScoreEntries; ++i) {
    const tScore& s = table[static_cast<std::size_t>(i - 1)];
    ini.WriteString("SCORE", ScoreKey(i, "NAME"), common::Utf8ToCp1251(s.name));
    ini.WriteInt("SCORE", ScoreKey(i, "VALUE"), s.value);
  }
}

GuiColours ColoursFromIni(const common::IniDocument& ini) {
  static constexpr const char* kKeys[6] = {"COLOR",   "BORDER",  "DISABLED",
                                           "FOCUSED", "MOUSEIN", "PRESSED"};
  GuiColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<std::uint32_t>(ini.ReadInt("GUICOLOR", kKeys[i])) & 0xFFFFFFu;
  return colours;
}

// Only the low byte is kept, so 256 reads as 0; FinishLevel then ends the campaign after the first
// win.
std::uint8_t EventCountFromIni(const common::IniDocument& ini) {
  return static_cast<std::uint8_t>(ini.ReadInt("EVENTS", "COUNT"));
}

std::string LevelPathFromIni(const common::IniDocument& ini, int n) {
  return ini.ReadString("EVENTS", std::to_string(n));
}

// Needs the table in falling order. With 50, 30, 30 a new 30 goes to index 1. Unused entries hold
// 0, so a result of 0 still takes such a place and a negative one does not.
void InsertScore(ScoreTable& table, std::string_view name, std::int32_t value) {
  for (std::size_t p = 0; p < table.size(); ++p) {
    if (value >= table[p].value) {
      // From the end backwards, so each entry is copied down before it is overwritten.
      for (std::size_t i = table.size() - 1; i > p; --i) table[i] = table[i - 1];
      table[p] = tScore{std::string(name), value};
      return;
    }
  }
}

}  // namespace minebot
