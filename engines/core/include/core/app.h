// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window, the clock, the fixed-step timers and the main loop of the platform core.
//
// One core instance serves the whole process (this is a shared library): every engine
// layer draws into the same window and renderer and shares the same timers and input.
//
// Typical life of a program:
//   core::SetScreenOptions({800, 600});      // any time; applied at once when open
//   core::SetCaption("Game");
//   core::AddTimer(Update, 11);               // before or during the loop
//   core::Run({.init = Load, .frame = Draw, .shutdown = Save});   // returns after Quit()
//
// Run() ends by closing everything (window, textures, fonts, sounds, timers), so a test
// process can run several games one after another.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace core {

struct Size {
  int width = 0;
  int height = 0;
};

// ---------------------------------------------------------------------------------------
// Window

struct ScreenOptions {
  int width = 800;  // client size in pixels; also the logical drawing size
  int height = 600;
  bool fullscreen = false;  // borderless desktop-sized window, the drawing scaled to fit
  bool vsync = false;
};

// Before Open() the options are kept for it; afterwards the window is changed in place
// and the renderer with all its textures survives.
void SetScreenOptions(const ScreenOptions& options);
ScreenOptions GetScreenOptions();

void SetCaption(std::string_view utf8);  // layers with 8-bit captions convert first
std::string Caption();

inline constexpr int kCentered = -0x7fffffff;
void SetWindowPosition(int x, int y);  // kCentered centres on the desktop
void ShowSystemCursor(bool visible);
// Size of the desktop (the first display); 1024 x 768 under the dummy video driver.
Size DesktopSize();

// Headless mode for tests and benchmarks: dummy video and audio drivers, the software
// renderer, the manual clock, and message boxes that never block. Set before Open().
void SetHeadless(bool headless);
bool Headless();

// Creates the window and renderer (Run() does it when needed). False, with a message on
// stderr, when no window can be made.
bool Open();
bool IsOpen();
// Destroys the window, renderer, textures, fonts, sounds, timers and loop callbacks and
// resets the transform stack, colours, camera and input; keeps the input consumers,
// the screen options and the headless/clock settings.
void Close();

SDL_Window* Window();      // null when not open
SDL_Renderer* Renderer();  // null when not open

// ---------------------------------------------------------------------------------------
// Clock: milliseconds since the core started, from a steady clock or, in manual mode,
// only moved by AdvanceClock (tests and benchmarks). During a replay it is the journal's.

std::uint64_t NowMs();
// From now on the clock is manual, continuing from where it stands (headless mode and a
// replay switch it on; nothing switches it off).
void UseManualClock();
bool ManualClock();
void AdvanceClock(std::uint64_t ms);

// ---------------------------------------------------------------------------------------
// Fixed-interval timers. Each loop iteration hands the time elapsed since the previous
// iteration to the timers, capped (see SetCatchUpCap); every timer fires once per
// interval of that time, in the order of their due times (ties: older timer first).
// A timer added or reactivated is first due one interval later. Callbacks may add,
// remove or (de)activate timers and may call Quit(); after Quit() no timer fires.

using TimerId = int;  // 0 = none
TimerId AddTimer(std::function<void()> callback, int interval_ms, bool active = true);
void RemoveTimer(TimerId id);
void SetTimerActive(TimerId id, bool active);
bool TimerActive(TimerId id);
void SetTimerInterval(TimerId id, int interval_ms);  // intervals below 1 ms count as 1
// Time handed to the timers per loop iteration is at most this (default 250 ms): after a
// stall the game catches up a quarter of a second and then drops the rest.
void SetCatchUpCap(int ms);
// Time the timers have seen in total (the sum of the capped steps).
std::uint64_t TimerTime();

// ---------------------------------------------------------------------------------------
// The loop

struct LoopCallbacks {
  // (Every member has a default initializer, so designated initializers may name any.)
  std::function<void()> init{};      // once, after the window exists, before the first frame
  std::function<void()> frame{};     // once per frame, after the clear; draws
  std::function<void()> shutdown{};  // once, after the loop has ended, window still open
  std::function<void(bool active)> activate{};  // the window gained (true) or lost focus
};

// One iteration: iteration hook (if any), events, timers, frame (clear, reset
// transforms, frame callback, captures, present), pacing. Returns 0 after Quit() or the
// window's close button, 1 if the window could not be opened.
int Run(const LoopCallbacks& callbacks);
void Quit();
bool QuitRequested();
bool Running();  // inside Run()
// Frames the current Run() has finished (each drawn, or found unchanged and not shown).
std::uint64_t FrameCount();
// Frames presented since the process started: a frame equal to the last presented one
// (same draws, same textures, nothing exposed or resized since) is not rendered or
// presented; the window keeps showing that same picture.
std::uint64_t PresentedFrames();

// Frames per second that the loop does not exceed (default 60; 0 = no cap, only
// vsync). With the manual clock there is no pacing: the test sets the pace.
void SetFrameCap(int fps);
// When on (default) every frame starts with Clear() to the clear colour.
void SetAutoClear(bool on);
// Called at the start of every loop iteration: the test harness drives a headless game
// from here (advancing the clock, pushing input). Empty function = none.
void SetIterationHook(std::function<void()> hook);
// Shows what has been drawn (a layer that draws a loading screen inside its init);
// always presents.
void Present();
// Ends a frame drawn outside Run() the way the loop ends its own: rendered and presented
// unless it equals the last presented frame. True when presented.
bool EndFrame();

}  // namespace core
