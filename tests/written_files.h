// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every kind of file the programs write (records, settings, scores, maps), each written
// through its game's own writer, for the tests of what becomes of a file when its write
// is cut short or fails.
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "common/ini.h"
#include "cryptfield/records_file.h"
#include "krt/files.h"
#include "loco_z47/scores_file.h"
#include "map/map.h"
#include "minebot/files.h"
#include "sparkfuse/files.h"

namespace written {

struct SaveCase {
  const char* kind;
  const char* file;  // as it lands on disk, relative to the working folder
  // Writes the old (0) or the new (1) contents through the game's writer; false with
  // the writer's message in `error` (when given) when the write failed.
  std::function<bool(int, std::string* error)> save;
};

inline map::TMapFile Map(int side) {
  map::TMapFile f;
  f.MaxX = static_cast<std::uint16_t>(side - 1);
  f.MaxY = static_cast<std::uint16_t>(side - 1);
  f.Holes.assign(static_cast<std::size_t>(side * side), 0);
  for (std::size_t i = 0; i < f.Holes.size(); i += 3) f.Holes[i] = 1;
  f.Options.WinOpenField = static_cast<std::uint8_t>(side);
  return f;
}

inline const SaveCase kSaveCases[] = {
    {"records", "data/mini.txt",
     [](int v, std::string* error) {
       auto lines = cryptfield::ParseRecords("", cryptfield::Level::kMini);
       if (v) cryptfield::InsertRecord(lines, 0, "17", "Новичок с длинным именем");
       return cryptfield::SaveRecords(cryptfield::Level::kMini, lines, error);
     }},
    {"settings", "Setup.ini",
     [](int v, std::string* error) {
       krt::TSettings s;
       if (v) s.ScreenW = 1024, s.ScreenH = 768, s.Fullscreen = true;
       return krt::WriteSettings(s, krt::kSetupPath, error);
     }},
    {"settings", "data/configs/Option.ini",
     [](int v, std::string* error) {
       common::IniDocument ini;
       minebot::Options o;
       o.playerName = v ? "Сапёр" : "Bot";
       o.soundOn = v != 0;
       return minebot::WriteOptions(ini, o, error);
     }},
    {"scores", "top.spf",
     [](int v, std::string* error) {
       sparkfuse::BestTimes t{999, 999, 999, 999};
       if (v) t = {12, 34, 56, 78};
       return sparkfuse::WriteBestTimes(sparkfuse::kBestTimesFile, t, error);
     }},
    {"settings", "settings.spf",
     [](int v, std::string* error) {
       return sparkfuse::WriteSettings(sparkfuse::kSettingsFile, {v != 0}, error);
     }},
    {"scores", "stats.spf",
     [](int v, std::string* error) {
       sparkfuse::Statistics s;
       for (int i = 0; i < 50 * v; ++i) sparkfuse::CountGame(s, {1, true, 900u + i, 70, 90, 0});
       return sparkfuse::WriteStatistics(sparkfuse::kStatisticsFile, s, error);
     }},
    {"scores", "top.txt",
     [](int v, std::string* error) {
       loco_z47::TTopLines lines;
       for (int i = 0; i < 5; ++i) lines[i] = {"Stoker", 100 * (5 - i), false};
       if (v) lines[0] = {"Машинист первого класса", 99999, false};
       return loco_z47::SaveScores(lines, error);
     }},
    {"scores", "data/configs/Scores.ini",
     [](int v, std::string* error) {
       common::IniDocument ini;
       minebot::ScoreTable table;
       if (v) minebot::InsertScore(table, "Чемпион", 4321);
       return minebot::WriteScores(ini, table, error);
     }},
    {"maps", "Maps/Ring.map",
     [](int v, std::string* error) {
       return map::WriteMapFile("Maps\\Ring.map", Map(v ? 40 : 12), error);
     }},
};

inline void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.kind << " " << c.file;
}

// A test's name for a case: its kind and file, letters and digits only.
inline std::string CaseName(const SaveCase& c) {
  std::string name = std::string(c.kind) + "_" + c.file;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The folders the files above land in, made in the working folder before a test.
inline const char* const kFolders[] = {"data", "data/configs", "Maps"};

}  // namespace written
