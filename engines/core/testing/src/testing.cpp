// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/testing.h"

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace core::testing {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// RunDir

RunDir::RunDir(const fs::path& source) {
  std::error_code ec;
  // Taken from the old working directory, before the scratch folder becomes it.
  const fs::path from = source.empty() ? source : fs::absolute(source, ec);
  scratch_ = std::make_unique<common::testing::ScratchFolder>();
  if (!scratch_->ok()) return;
  if (!from.empty()) {
    fs::copy(from, path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
      std::fprintf(stderr, "RunDir: cannot copy '%s': %s\n", source.c_str(), ec.message().c_str());
      return;
    }
  }
  ok_ = true;
}

RunDir::~RunDir() = default;

const fs::path& RunDir::path() const {
  return scratch_->path();
}

// ---------------------------------------------------------------------------------------
// Events

SDL_Event MouseMotionEvent(float x, float y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // The cast drops the fraction, so 12.9 lands on 12.
  e.motion.x = static_cast<Sint32>(x);
  e.motion.y = static_cast<Sint32>(y);
  return e;
}

SDL_Event MouseButtonEvent(bool down, MouseButton button, float x, float y) {
  // Indexed by the enum's value, so MouseButton must keep this order, counted from 0.
  static constexpr Uint8 kSdl[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT,
                                   SDL_BUTTON_X1, SDL_BUTTON_X2};
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = kSdl[static_cast<int>(button)];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(x);
  e.button.y = static_cast<Sint32>(y);
  return e;
}

SDL_Event KeyEvent(bool down, SDL_Scancode key, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  return e;
}

SDL_Event TextEvent(std::string_view utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
  std::memcpy(e.text.text, utf8.data(), n);
  return e;
}

SDL_Event WheelEvent(int steps) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = steps;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// ---------------------------------------------------------------------------------------
// GameSession

GameSession::GameSession(std::function<int()> entry, SessionOptions options)
    : entry_(std::move(entry)), options_(options) {
  // AdvanceBy divides by frame_ms and WaitForExit steps by it, so 0 would break the one and keep
  // the other from ever reaching its limit.
  options_.frame_ms = std::max(1, options_.frame_ms);
}

GameSession::~GameSession() {
  if (started_ && Running()) Quit();
  // Covers a game that ended by itself; destroying a joinable std::thread would terminate the
  // process.
  if (thread_.joinable()) thread_.join();
}

bool GameSession::Running() const {
  std::lock_guard lock(mutex_);
  return started_ && !finished_;
}

// Expects the mutex held; it is released while asleep and held again when ready is tested. The
// limit covers the whole command, so Redraw(64) must finish all 64 iterations within timeout_ms.
void GameSession::Wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  // A game that never comes back would hang the whole suite: fail loudly instead.
  if (!cv_.wait_for(lock, std::chrono::milliseconds(options_.timeout_ms), ready)) {
    std::fprintf(stderr, "GameSession: the game did not finish a step within %d ms\n",
                 options_.timeout_ms);
    std::abort();
  }
}

bool GameSession::Start() {
  if (started_) return Running();
  {
    std::lock_guard lock(mutex_);
    started_ = true;
    // finished_ starts true, so it must be cleared before the wait below, which would otherwise
    // return at once and report a game that never ran.
    finished_ = false;
    idle_ = false;
  }
  thread_ = std::thread([this] {
    core::SetHeadless(true);
    core::SetIterationHook([this] { Hook(); });
    int rc = entry_();
    core::SetIterationHook({});
    if (core::IsOpen()) core::Close();  // an entry that opened but never ran the loop
    // SDL keeps per-thread data (its error text among it) that it frees by itself only
    // for threads it made; this one is ours.
    SDL_TLSCleanup();
    // Published last, after the core is closed, so a script that sees finished_ finds the game
    // wound down.
    std::lock_guard lock(mutex_);
    exit_code_ = rc;
    finished_ = true;
    idle_ = false;
    cv_.notify_all();
  });
  std::unique_lock lock(mutex_);
  Wait(lock, [this] { return idle_ || finished_; });
  return !finished_;
}

// Called by the core on the game's thread at each iteration. Returning lets one iteration run;
// staying in the loop keeps the game parked. A command with zero iterations thus runs its action
// and parks again without the game moving on.
void GameSession::Hook() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (iterations_left_ > 0) {
      int ms = iterations_left_ == 1 ? command_.last_ms : command_.ms_per_iteration;
      --iterations_left_;
      lock.unlock();
      core::AdvanceClock(static_cast<std::uint64_t>(ms));
      return;
    }
    idle_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return has_command_; });
    has_command_ = false;
    iterations_left_ = command_.iterations;
    auto action = std::move(command_.action);
    command_.action = nullptr;
    if (action) {
      // The action runs unlocked: with the mutex held, the script's timed wait could not take it
      // back to abort on a hung action.
      lock.unlock();
      action();
      lock.lock();
    }
    // After a quit the hook must return instead of parking, or the loop would never get to end.
    // idle_ stays false, so Send goes on waiting until finished_ is set.
    if (core::QuitRequested()) {
      iterations_left_ = 0;
      return;
    }
  }
}

// Hands one command over and blocks until the hook parks again or the entry returns. It must not
// be called from the game's thread, for instance inside InGame: only that thread can set idle_, so
// the wait would time out and abort.
void GameSession::Send(Command command) {
  std::unique_lock lock(mutex_);
  if (!started_ || finished_) return;
  Wait(lock, [this] { return idle_ || finished_; });
  if (finished_) return;
  command_ = std::move(command);
  has_command_ = true;
  // Cleared here, not in the hook, so the old parked state cannot pass for the command's
  // completion.
  idle_ = false;
  cv_.notify_all();
  Wait(lock, [this] { return (idle_ && !has_command_) || finished_; });
}

void GameSession::AdvanceBy(int ms) {
  if (ms <= 0) return;
  // Rounds up: 50 ms at 16 ms a step gives (50 + 15) / 16 = 4 iterations, and the last one takes
  // 50 - 3 * 16 = 2 ms.
  int n = (ms + options_.frame_ms - 1) / options_.frame_ms;
  Send({nullptr, n, options_.frame_ms, ms - (n - 1) * options_.frame_ms});
}

void GameSession::Advance(int ms) {
  AdvanceBy(ms);
}

void GameSession::Frames(int count) {
  if (count > 0) Send({nullptr, count, options_.frame_ms, options_.frame_ms});
}

void GameSession::Redraw(int count) {
  if (count > 0) Send({nullptr, count, 0, 0});
}

// Queues the event with zero iterations, so the game meets it only when a later call runs a frame.
void GameSession::PushEvent(SDL_Event e) {
  Send({[e]() mutable {
          // Every input event keeps its window id at the same place.
          e.window.windowID = core::Window() ? SDL_GetWindowID(core::Window()) : 0;
          SDL_PushEvent(&e);
        },
        0, 0, 0});
}

void GameSession::MoveMouse(float x, float y) {
  pointer_x_ = x, pointer_y_ = y;
  PushEvent(MouseMotionEvent(x, y));
}

void GameSession::MouseDown(MouseButton button) {
  PushEvent(MouseButtonEvent(true, button, pointer_x_, pointer_y_));
}

void GameSession::MouseUp(MouseButton button) {
  PushEvent(MouseButtonEvent(false, button, pointer_x_, pointer_y_));
}

void GameSession::Click(float x, float y, MouseButton button) {
  pointer_x_ = x, pointer_y_ = y;
  PushEvent(MouseMotionEvent(x, y));
  PushEvent(MouseButtonEvent(true, button, x, y));
  AdvanceBy(options_.hold_ms);
  PushEvent(MouseButtonEvent(false, button, x, y));
  AdvanceBy(options_.hold_ms);
}

void GameSession::DoubleClick(float x, float y, MouseButton button) {
  Click(x, y, button);
  Click(x, y, button);
}

void GameSession::Wheel(int steps) {
  PushEvent(WheelEvent(steps));
  Frames(1);
}

void GameSession::KeyDown(SDL_Scancode key) {
  PushEvent(KeyEvent(true, key));
}
void GameSession::KeyUp(SDL_Scancode key) {
  PushEvent(KeyEvent(false, key));
}

void GameSession::PressKey(SDL_Scancode key) {
  PushEvent(KeyEvent(true, key));
  AdvanceBy(options_.hold_ms);
  PushEvent(KeyEvent(false, key));
  AdvanceBy(options_.hold_ms);
}

void GameSession::PressVk(int vk) {
  PressKey(core::ScancodeFromVirtualKey(vk));
}
void GameSession::PressScan(int pc) {
  PressKey(core::ScancodeFromPcScan(pc));
}

void GameSession::Type(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the character's length: the first letter of "Имя" starts with 0xD0 and
    // takes 2 bytes, so the word becomes three events.
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    PushEvent(TextEvent(utf8.substr(i, len)));
    Frames(1);
    i += len;
  }
}

std::vector<std::uint32_t> GameSession::Capture(int* width, int* height) {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  // Send returns only after the iteration that draws, so the references to these locals stay
  // valid. With no game running nothing is sent and the picture is empty, 0 x 0.
  Send({[&] { core::RequestCapture([&] { pixels = core::ReadPixels(&w, &h); }); }, 1, 0, 0});
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

bool GameSession::Screenshot(const fs::path& png) {
  int w = 0, h = 0;
  auto pixels = Capture(&w, &h);
  return core::SavePixelsPng(png, w, h, pixels);
}

void GameSession::InGame(std::function<void()> fn) {
  bool direct;
  {
    std::lock_guard lock(mutex_);
    // Decided under the lock but acted on after its release, since fn may call Running(), which
    // takes the same mutex.
    direct = !started_ || finished_;
  }
  if (direct)
    fn();
  else
    Send({std::move(fn), 0, 0, 0});
}

int GameSession::Quit() {
  if (Running()) Send({[] { core::Quit(); }, 0, 0, 0});
  // The game may have ended earlier; joining makes exit_code_ final, and a later Quit() returns it
  // again.
  if (thread_.joinable()) thread_.join();
  return exit_code_;
}

bool GameSession::WaitForExit(int max_ms) {
  for (int t = 0; t < max_ms && Running(); t += options_.frame_ms) Frames(1);
  if (Running()) return false;
  if (thread_.joinable()) thread_.join();
  return true;
}

}  // namespace core::testing
