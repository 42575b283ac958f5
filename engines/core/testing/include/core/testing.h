// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Harness for running a whole game headless inside a test (or a benchmark).
//
//   core::testing::RunDir dir(MF_RUN_DIR "/krt");        // copy of the runtime folder, cwd
//   core::testing::GameSession game(GameMain);           // the game's unmodified entry
//   ASSERT_TRUE(game.Start());                           // window made, resources loaded
//   game.Advance(3000);                                  // 3 s of game time
//   game.Click(400, 300);                                // left click (100 ms of game time)
//   game.PressVk(13);                                    // Enter
//   game.Type("Имя");
//   game.Screenshot("menu.png");
//   EXPECT_EQ(krt::screen, 2);                            // inspect the game's state
//   EXPECT_EQ(game.Quit(), 0);                            // ends the loop, returns its result
//
// The game runs on its own thread with the core in headless mode (dummy video and audio,
// software renderer, manual clock). The script and the game take turns: every call
// above hands the game work to do at the start of its next loop iterations and waits
// until it is done, so between calls the game is parked and its state may be read.
// Input goes through SDL's event queue like real input.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "common/scratch_folder.h"
#include "core/core.h"

namespace core::testing {

// A fresh temporary folder holding a copy of `source` (nothing when empty), made the
// working directory; the destructor restores the old one and removes the folder.
class RunDir {
 public:
  explicit RunDir(const std::filesystem::path& source = {});
  ~RunDir();
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  const std::filesystem::path& path() const;
  bool ok() const { return ok_; }

 private:
  std::unique_ptr<common::testing::ScratchFolder> scratch_;
  bool ok_ = false;
};

struct SessionOptions {
  int frame_ms = 16;       // game time per loop iteration while advancing
  int hold_ms = 50;        // how long Click and PressKey hold a button or key down
  int timeout_ms = 60000;  // real time a step may take before the test is aborted
};

class GameSession {
 public:
  explicit GameSession(std::function<int()> entry, SessionOptions options = {});
  ~GameSession();  // quits a game still running
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Starts the entry function. True once the loop runs (its init callback done); false
  // if the entry returned first (e.g. after a message box).
  bool Start();
  bool Running() const;
  int ExitCode() const { return exit_code_; }

  // Game time: whole loop iterations of frame_ms (the last one shorter).
  void Advance(int ms);
  // `count` iterations of frame_ms each.
  void Frames(int count);
  // `count` iterations without advancing the clock (frames only, no timer ticks).
  void Redraw(int count = 1);

  void MoveMouse(float x, float y);
  void MouseDown(MouseButton button = MouseButton::kLeft);
  void MouseUp(MouseButton button = MouseButton::kLeft);
  // Move there, press, hold hold_ms, release, wait hold_ms.
  void Click(float x, float y, MouseButton button = MouseButton::kLeft);
  // Two clicks 2 x hold_ms apart (within the double-click time).
  void DoubleClick(float x, float y, MouseButton button = MouseButton::kLeft);
  void Wheel(int steps);  // positive: away from the user (up)

  void KeyDown(SDL_Scancode key);
  void KeyUp(SDL_Scancode key);
  void PressKey(SDL_Scancode key);  // down, hold_ms, up, hold_ms
  void PressVk(int virtual_key);
  void PressScan(int pc_scan);
  // Text events, one character per frame (as typed; no key events).
  void Type(std::string_view utf8);

  // Draws one frame (no game time passes) and saves it; the pixels are also returned
  // through Capture.
  bool Screenshot(const std::filesystem::path& png);
  std::vector<std::uint32_t> Capture(int* width, int* height);

  // Runs `fn` on the game's thread between two loop iterations (for calls into the
  // core or the engine layers that must happen there). Runs it directly when the game
  // has ended.
  void InGame(std::function<void()> fn);

  // Ends the loop (core::Quit) and waits for the entry function; its result.
  int Quit();
  // Waits (advancing game time) until the entry function returns by itself; false if it
  // is still running after `max_ms` of game time.
  bool WaitForExit(int max_ms);

 private:
  struct Command {
    std::function<void()> action;  // on the game thread, before the iterations
    int iterations = 0;
    int ms_per_iteration = 0;
    int last_ms = 0;  // clock advance of the final iteration
  };
  void Hook();
  void Send(Command command);  // waits until done or the game ended
  void PushEvent(SDL_Event e);
  void Wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
  void AdvanceBy(int ms);

  std::function<int()> entry_;
  SessionOptions options_;
  // Where the script last put the pointer: a press right after a move must land there,
  // before the game has seen the move.
  float pointer_x_ = 0, pointer_y_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool has_command_ = false;  // script -> game
  Command command_;
  bool idle_ = false;     // game parked in the hook, waiting for a command
  bool finished_ = true;  // entry function returned (or never started)
  bool started_ = false;
  int exit_code_ = 0;
  // Iterations left of the current command (game thread only).
  int iterations_left_ = 0;
};

// Events as SDL delivers them, for tests that feed the core directly.
SDL_Event MouseMotionEvent(float x, float y);
SDL_Event MouseButtonEvent(bool down, MouseButton button, float x, float y);
SDL_Event KeyEvent(bool down, SDL_Scancode key, bool repeat = false);
SDL_Event TextEvent(std::string_view utf8);  // at most 31 bytes
SDL_Event WheelEvent(int steps);

}  // namespace core::testing
