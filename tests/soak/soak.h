// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A monkey player: drives a whole game headless with random but seeded input (clicks
// and presses over the window, quick and held, the keys games use, typed names, long
// idle stretches) for a given number of update ticks, restarting the game whenever it
// ends by itself. The test fails on a crash or sanitizer report (the process dies), on
// a hang (a step of the harness that never comes back aborts the process; game time
// that passes without a frame fails here), and on a file the game wrote that its own
// reader refuses (the game's `check_files`, after every run and at the end).
//
// Every run is recorded as a journal, soak_GAME.journal in the folder the test started
// in (beside ctest's report of it); a run that fails keeps its journal, and the failure
// says how to replay it (./play GAME --replay FILE), so a soak failure is seen again
// rather than only read about.
//
// MF_SOAK_TICKS sets the number of update ticks (the suite runs a short soak), and
// MF_SOAK_SEED the seed of the player.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "core/app.h"
#include "core/journal.h"
#include "core/testing.h"

namespace soak {

struct Game {
  const char* name;  // also its runtime folder's under MF_RUN_DIR, copied into a scratch one
  // What the program's main runs, and how the program names itself in journals: a kept
  // journal replays in the program as the player starts it.
  std::function<int()> entry;
  core::journal::Program journal;
  int update_ms = 10;  // one update tick of the game
  // Reads back every file the game writes with the game's own reader (gtest assertions).
  std::function<void()> check_files;
};

struct Figures {
  std::uint64_t ticks = 0;
  std::uint64_t inputs = 0;
  std::uint64_t frames = 0;
  int runs = 0;
  double seconds = 0;
};

inline std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

inline Figures Run(const Game& game, std::uint64_t default_ticks) {
  const std::uint64_t ticks = EnvNumber("MF_SOAK_TICKS", default_ticks);
  std::mt19937_64 random(EnvNumber("MF_SOAK_SEED", 1));
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  const std::filesystem::path journal =
      std::filesystem::absolute(std::string("soak_") + game.name + ".journal");
  bool journal_kept = false;
  core::testing::RunDir dir(std::string(MF_RUN_DIR "/") + game.name);
  EXPECT_TRUE(dir.ok());
  // Several update ticks per drawn frame: the game's logic runs at its own rate while
  // only every few ticks is drawn, which is what makes a long soak affordable.
  core::testing::SessionOptions options;
  options.frame_ms = std::min(10 * game.update_ms, 200);
  options.hold_ms = 40;

  Figures f;
  const std::uint64_t game_ms_goal = ticks * static_cast<std::uint64_t>(game.update_ms);
  std::uint64_t game_ms = 0;
  const auto start = std::chrono::steady_clock::now();
  static const SDL_Scancode kKeys[] = {
      SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN,
      SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB,
      SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_A,   SDL_SCANCODE_F1,     SDL_SCANCODE_DELETE};
  static const char* kNames[] = {"Игрок", "bot", "Сапёр-1", "x", "ДлинноеИмяИгрока",
                                 "  ", "Name With Spaces", "ё"};

  while (game_ms < game_ms_goal && !::testing::Test::HasFatalFailure()) {
    const bool failed_before = ::testing::Test::HasFailure();
    std::string error;
    // The game's seed is the journal's, the same for every run as before.
    EXPECT_TRUE(core::journal::StartRecording(journal, game.journal, &error, 20261215)) << error;
    core::testing::GameSession session(game.entry, options);
    if (!session.Start()) {
      ADD_FAILURE() << game.name << " ended at its start, status " << session.ExitCode();
      break;
    }
    ++f.runs;
    // The pointer goes over the window the game opened (a game may change its size between
    // runs).
    core::Size window;
    session.InGame([&window] {
      const core::ScreenOptions screen = core::GetScreenOptions();
      window = {screen.width, screen.height};
    });
    while (session.Running() && game_ms < game_ms_goal) {
      const std::uint64_t frames_before = core::FrameCount();
      const float x = static_cast<float>(pick(window.width));
      const float y = static_cast<float>(pick(window.height));
      int ms = 0;
      switch (pick(20)) {
        case 0: case 1: case 2: case 3: case 4:
          session.Click(x, y);
          ms = 2 * options.hold_ms;
          break;
        case 5: case 6:
          session.Click(x, y, core::MouseButton::kRight);
          ms = 2 * options.hold_ms;
          break;
        case 7: {  // held press, sometimes dragged
          session.MoveMouse(x, y);
          session.MouseDown();
          ms = 100 + pick(1500);
          session.Advance(ms);
          if (pick(2))
            session.MoveMouse(static_cast<float>(pick(window.width)),
                              static_cast<float>(pick(window.height)));
          session.MouseUp();
          break;
        }
        case 8:
          session.DoubleClick(x, y);
          ms = 4 * options.hold_ms;
          break;
        case 9: case 10:
          session.MoveMouse(x, y);
          break;
        case 11: case 12: case 13:
          session.PressKey(kKeys[pick(static_cast<int>(std::size(kKeys)))]);
          ms = 2 * options.hold_ms;
          break;
        case 14:
          // Escape ends several games from their menu: rarer than the other keys.
          if (pick(4) == 0) session.PressKey(SDL_SCANCODE_ESCAPE);
          ms = 2 * options.hold_ms;
          break;
        case 15:
          session.Type(kNames[pick(static_cast<int>(std::size(kNames)))]);
          break;
        case 16:
          session.Wheel(pick(2) ? 1 : -1);
          break;
        case 17: case 18:
          ms = 100 + pick(1000);
          session.Advance(ms);
          break;
        default:  // a long idle stretch
          ms = 2000 + pick(20000);
          session.Advance(ms);
          break;
      }
      ++f.inputs;
      game_ms += static_cast<std::uint64_t>(ms);
      // Game time went by: frames must have been drawn meanwhile (none for 5 s is a hang).
      if (session.Running() && ms >= 5000 && core::FrameCount() == frames_before) {
        ADD_FAILURE() << game.name << ": no frame in " << ms << " ms of game time";
        break;
      }
      f.frames += core::FrameCount() - frames_before;
    }
    if (session.Running()) {
      EXPECT_EQ(session.Quit(), 0) << game.name;
    } else {
      EXPECT_EQ(session.ExitCode(), 0) << game.name << " ended with an error";
    }
    if (game.check_files) game.check_files();
    core::journal::Stop();
    if (!failed_before && ::testing::Test::HasFailure()) {
      journal_kept = true;
      ADD_FAILURE() << "the failing run is kept in " << journal.string()
                    << "; replay it with ./play " << game.name << " --replay " << journal.string();
    }
  }
  if (!journal_kept) std::filesystem::remove(journal);
  f.ticks = game_ms / static_cast<std::uint64_t>(game.update_ms);
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak %s: %llu update ticks (%llu s of game time), %llu inputs, %llu frames, "
              "%d runs, %.1f s: %.0f ticks/s\n",
              game.name, static_cast<unsigned long long>(f.ticks),
              static_cast<unsigned long long>(game_ms / 1000),
              static_cast<unsigned long long>(f.inputs), static_cast<unsigned long long>(f.frames),
              f.runs, f.seconds, f.seconds > 0 ? static_cast<double>(f.ticks) / f.seconds : 0.0);
  return f;
}

}  // namespace soak
