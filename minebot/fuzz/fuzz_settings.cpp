// SPDX-License-Identifier: GPL-3.0-or-later
// The option, colour, events and scores files: any bytes read as settings, and a score
// table written back into the same document reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini.h"
#include "minebot/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  common::IniDocument ini;
  ini.Parse(text);
  minebot::Options options = minebot::OptionsFromIni(ini);
  (void)ini.ReadInt("GUICOLOR", "COLOR");
  (void)ini.ReadInt("EVENTS", "COUNT");
  (void)ini.ReadString("EVENTS", "1");
  minebot::ScoreTable scores = minebot::ScoresFromIni(ini);
  minebot::InsertScore(scores, options.playerName, static_cast<std::int32_t>(size));
  minebot::ScoresToIni(ini, scores);
  minebot::OptionsToIni(ini, options);
  common::IniDocument again;
  again.Parse(ini.Serialize());
  minebot::ScoreTable back = minebot::ScoresFromIni(again);
  for (std::size_t i = 0; i < scores.size(); ++i)
    if (back[i].value != scores[i].value) __builtin_trap();
  if (minebot::OptionsFromIni(again).soundOn != options.soundOn) __builtin_trap();
  return 0;
}
