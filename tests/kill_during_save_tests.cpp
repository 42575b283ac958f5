// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of file the programs write (records, settings, scores, maps), written by the
// game's own save function in a child process that is killed with SIGKILL at a random
// moment, a thousand times: the file on disk is always the whole old or the whole new
// one, never empty, short or mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "common/files.h"
#include "common/ini.h"
#include "common/scratch_dir.h"
#include "cryptfield/records_file.h"
#include "krt/files.h"
#include "loco_z47/scores_file.h"
#include "map/map.h"
#include "minebot/files.h"
#include "sparkfuse/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 1000;

struct SaveCase {
  const char* kind;
  const char* file;  // as it lands on disk, relative to the working folder
  // Writes the old (0) or the new (1) contents through the game's writer.
  std::function<bool(int)> save;
};

map::TMapFile Map(int side) {
  map::TMapFile f;
  f.MaxX = static_cast<std::uint16_t>(side - 1);
  f.MaxY = static_cast<std::uint16_t>(side - 1);
  f.Holes.assign(static_cast<std::size_t>(side * side), 0);
  for (std::size_t i = 0; i < f.Holes.size(); i += 3) f.Holes[i] = 1;
  f.Options.WinOpenField = static_cast<std::uint8_t>(side);
  return f;
}

const SaveCase kCases[] = {
    {"records", "data/mini.txt",
     [](int v) {
       auto lines = cryptfield::ParseRecords("", cryptfield::Level::kMini);
       if (v) cryptfield::InsertRecord(lines, 0, "17", "Новичок с длинным именем");
       return cryptfield::SaveRecords(cryptfield::Level::kMini, lines);
     }},
    {"settings", "Setup.ini",
     [](int v) {
       krt::TSettings s;
       if (v) s.ScreenW = 1024, s.ScreenH = 768, s.Fullscreen = true;
       return krt::WriteSettings(s, krt::kSetupPath);
     }},
    {"settings", "data/configs/Option.ini",
     [](int v) {
       common::IniDocument ini;
       minebot::Options o;
       o.playerName = v ? "Сапёр" : "Bot";
       o.soundOn = v != 0;
       return minebot::WriteOptions(ini, o);
     }},
    {"scores", "top.spf",
     [](int v) {
       sparkfuse::BestTimes t{999, 999, 999, 999};
       if (v) t = {12, 34, 56, 78};
       return sparkfuse::WriteBestTimes(sparkfuse::kBestTimesFile, t);
     }},
    {"settings", "settings.spf",
     [](int v) { return sparkfuse::WriteSettings(sparkfuse::kSettingsFile, {v != 0}); }},
    {"scores", "stats.spf",
     [](int v) {
       sparkfuse::Statistics s;
       for (int i = 0; i < 50 * v; ++i) sparkfuse::CountGame(s, {1, true, 900u + i, 70, 90, 0});
       return sparkfuse::WriteStatistics(sparkfuse::kStatisticsFile, s);
     }},
    {"scores", "top.txt",
     [](int v) {
       loco_z47::TTopLines lines;
       for (int i = 0; i < 5; ++i) lines[i] = {"Stoker", 100 * (5 - i), false};
       if (v) lines[0] = {"Машинист первого класса", 99999, false};
       return loco_z47::SaveScores(lines);
     }},
    {"scores", "data/configs/Scores.ini",
     [](int v) {
       common::IniDocument ini;
       minebot::ScoreTable table;
       if (v) minebot::InsertScore(table, "Чемпион", 4321);
       return minebot::WriteScores(ini, table);
     }},
    {"maps", "Maps/Ring.map",
     [](int v) { return map::WriteMapFile("Maps\\Ring.map", Map(v ? 40 : 12)); }},
};

class KillDuringSave : public common::testing::InScratchDir,
                       public ::testing::WithParamInterface<SaveCase> {};

TEST_P(KillDuringSave, FileIsAlwaysWholeOldOrWholeNew) {
  const SaveCase& c = GetParam();
  fs::create_directories("data/configs");
  fs::create_directories("Maps");
  ASSERT_TRUE(c.save(1));
  const std::string fresh = *common::ReadFile(c.file);
  ASSERT_TRUE(c.save(0));
  const std::string old = *common::ReadFile(c.file);
  ASSERT_NE(old, fresh);

  // How long one save takes here, so the kills spread over whole saves.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(c.save(i % 2));
  const auto save_us = std::max<long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::steady_clock::now() - t0)
                                                 .count() /
                                             20);

  std::mt19937 random(20261215);
  int inside_a_write = 0, damaged = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::fflush(nullptr);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternate old and new for ever, so every moment of a save is a possible kill. The
      // kill is timed from the end of the first save: a fresh child's first save can take
      // far longer than a save in the parent (copy-on-write faults under sanitizers, a busy
      // machine), and a kill before any write would prove nothing.
      ::close(ready[0]);
      for (int i = 0;; ++i) {
        c.save(i % 2);
        if (i == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, 3 * save_us + 200)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto now = common::ReadFile(c.file);
    if (!now || (*now != old && *now != fresh)) ++damaged;
    // A kill before the rename leaves the temporary file beside the target.
    fs::path folder = fs::path(c.file).parent_path();
    for (const auto& e : fs::directory_iterator(folder.empty() ? fs::path(".") : folder)) {
      if (e.path().filename().string().rfind(fs::path(c.file).filename().string() + ".tmp", 0) ==
          0) {
        ++inside_a_write;
        fs::remove(e.path());
      }
    }
  }
  EXPECT_EQ(damaged, 0);
  // Without kills landing inside writes the test would prove nothing.
  EXPECT_GT(inside_a_write, kKills / 10);
  std::printf("%s %s: %d kills, %d inside a write, %d damaged (one save %ld us)\n", c.kind, c.file,
              kKills, inside_a_write, damaged, save_us);
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, KillDuringSave, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           std::string name = std::string(info.param.kind) + "_" + info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
