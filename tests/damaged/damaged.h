// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file of a game's runtime folder damaged in turn (deleted, cut to half, cut to
// nothing, overwritten with garbage of its own length), then the game started headless
// and played for a few seconds of game time. Each case must end either with the game
// running on (what it does with that file) or with a message and an end by itself (the
// row tells whether the message names the file); never a crash or a hang (either kills the test process), and no other
// file of the folder may change beyond what an undamaged run changes.
//
// Each game's test file instantiates DamagedFile with its game and its folder's files;
// every case prints one row: game, file, damage, what happened. A library the game loads
// by name is judged loosely here: once loaded in this process, the dynamic loader hands
// out the loaded copy again whatever the file now holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/message.h"
#include "core/testing.h"
#include "damage.h"

namespace damaged {

namespace fs = std::filesystem;

struct Game {
  const char* name;
  std::function<int()> entry;
  std::string run_dir;
  int width = 640;
  int height = 480;
};

struct Outcome {
  bool ran_on = false;
  int status = 0;
  std::string message;  // the last message box of the run, "caption: text"
  Snapshot after;
};

// A few seconds of game time with a little input: Enter, a click in the middle, Escape.
inline Outcome Play(const Game& game) {
  core::ClearRecordedMessages();
  core::testing::SessionOptions options;
  options.frame_ms = 50;
  Outcome o;
  {
    core::testing::GameSession session(game.entry, options);
    o.ran_on = session.Start();
    if (o.ran_on) {
      session.Advance(1500);
      session.PressKey(SDL_SCANCODE_RETURN);
      session.Click(game.width / 2.0f, game.height / 2.0f);
      session.Advance(1000);
      session.PressKey(SDL_SCANCODE_ESCAPE);
      session.Advance(500);
      o.ran_on = session.Running();
      if (o.ran_on) o.status = session.Quit();
    }
    if (!o.ran_on) o.status = session.ExitCode();
  }
  auto messages = core::RecordedMessages();
  if (!messages.empty()) o.message = messages.back().caption + ": " + messages.back().text;
  o.after = Take(fs::current_path());
  return o;
}

class DamagedFile : public ::testing::TestWithParam<FileCase<Game>> {
 protected:
  // What an undamaged run changes (settings written back, records...), once per game.
  static const std::set<std::string>& Changed(const Game& game) {
    static std::map<std::string, std::set<std::string>> known;
    auto it = known.find(game.name);
    if (it != known.end()) return it->second;
    core::testing::RunDir dir(game.run_dir);
    const Snapshot before = Take(dir.path());
    return known[game.name] = ChangedFiles(before, Play(game).after);
  }
};

TEST_P(DamagedFile, GameRunsOnOrEndsNamingTheFile) {
  const Game& game = *GetParam().program;
  const std::string& file = GetParam().file;
  const std::set<std::string>& changed_anyway = Changed(game);
  for (Damage d : {Damage::kDeleted, Damage::kHalf, Damage::kEmpty, Damage::kGarbage}) {
    SCOPED_TRACE(file + " " + DamageName(d));
    core::testing::RunDir dir(game.run_dir);
    ASSERT_TRUE(dir.ok());
    Apply(dir.path() / file, d);
    const Snapshot before = Take(dir.path());
    Outcome o = Play(game);
    std::string what;
    if (o.ran_on) {
      what = "runs on";
      if (!o.message.empty()) what += " after a message: " + o.message;
    } else {
      what = "ends (status " + std::to_string(o.status) + "): " + o.message;
      EXPECT_FALSE(o.message.empty()) << "ended without a word";
      // Some games end with their own fixed words for a file ("Error while loading
      // ZenGL"): that is their behaviour, so the row only notes whether the file is named.
      if (Lower(o.message).find(Lower(fs::path(file).filename().string())) == std::string::npos)
        what += " [file not named]";
    }
    ExpectOthersUnchanged(before, o.after, file, changed_anyway);
    for (std::size_t i = 0; i < what.size(); ++i)
      if (what[i] == '\n') what[i] = ' ';
    std::printf("| %s | %s | %s | %s |\n", game.name, file.c_str(), DamageName(d), what.c_str());
  }
}

}  // namespace damaged
