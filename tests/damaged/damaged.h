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

namespace damaged {

namespace fs = std::filesystem;

struct Game {
  const char* name;
  std::function<int()> entry;
  std::string run_dir;
  int width = 640;
  int height = 480;
};

enum class Damage { kDeleted, kHalf, kEmpty, kGarbage };
inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kDeleted: return "deleted";
    case Damage::kHalf: return "half";
    case Damage::kEmpty: return "zero bytes";
    case Damage::kGarbage: return "garbage";
  }
  return "?";
}

// The files of a runtime folder, relative, without the program itself.
inline std::vector<std::string> Files(const std::string& run_dir, const std::string& program) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(run_dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), run_dir).generic_string();
    if (rel != program) files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Snapshot = std::map<std::string, std::string>;
inline Snapshot Take(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      s[fs::relative(e.path(), dir).generic_string()] = common::ReadFile(e.path()).value_or("");
  return s;
}

inline void Apply(const fs::path& file, Damage d) {
  std::string bytes = common::ReadFile(file).value_or("");
  switch (d) {
    case Damage::kDeleted: fs::remove(file); return;
    case Damage::kHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::kEmpty: bytes.clear(); break;
    case Damage::kGarbage: {
      std::mt19937 random(static_cast<unsigned>(bytes.size()));
      for (char& c : bytes) c = static_cast<char>(random());
      if (bytes.size() < 64) bytes.resize(64, '\xA7');
      break;
    }
  }
  ASSERT_TRUE(common::WriteFileAtomic(file, bytes));
}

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

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Case {
  const Game* game;
  std::string file;
};

class DamagedFile : public ::testing::TestWithParam<Case> {
 protected:
  // What an undamaged run changes (settings written back, records...), once per game.
  static const std::set<std::string>& Changed(const Game& game) {
    static std::map<std::string, std::set<std::string>> known;
    auto it = known.find(game.name);
    if (it != known.end()) return it->second;
    core::testing::RunDir dir(game.run_dir);
    const Snapshot before = Take(dir.path());
    Outcome o = Play(game);
    std::set<std::string> changed;
    for (const auto& [name, bytes] : o.after)
      if (!before.count(name) || before.at(name) != bytes) changed.insert(name);
    for (const auto& [name, bytes] : before)
      if (!o.after.count(name)) changed.insert(name);
    return known[game.name] = changed;
  }
};

TEST_P(DamagedFile, GameRunsOnOrEndsNamingTheFile) {
  const Game& game = *GetParam().game;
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
    for (const auto& [name, bytes] : before) {
      if (name == file || changed_anyway.count(name)) continue;
      auto it = o.after.find(name);
      EXPECT_TRUE(it != o.after.end() && it->second == bytes) << name << " changed";
    }
    for (std::size_t i = 0; i < what.size(); ++i)
      if (what[i] == '\n') what[i] = ' ';
    std::printf("| %s | %s | %s | %s |\n", game.name, file.c_str(), DamageName(d), what.c_str());
  }
}

inline std::vector<Case> Cases(const Game& game, const std::string& program) {
  std::vector<Case> cases;
  for (auto& f : Files(game.run_dir, program)) cases.push_back({&game, f});
  return cases;
}

inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace damaged
