// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/audio.h"
#include "core/input.h"
#include "frame_record.h"
#include "core/journal.h"
#include "state.h"
#include "window_look.h"

namespace core {
namespace detail {

State& S() {
  static State state;
  return state;
}

}  // namespace detail

using detail::S;

namespace {

int SdlPosition(int v) {
  return v == kCentered ? SDL_WINDOWPOS_CENTERED : v;
}

void UseHeadlessDrivers() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

// What stands in the way of a window, for the message of a failed start.
std::string DisplayProblem() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland))
    return "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string names;
  if (x11 && *x11) names = std::string("the X display \"") + x11 + "\"";
  if (wayland && *wayland)
    names += (names.empty() ? "" : " and ") + std::string("the Wayland display \"") + wayland + "\"";
  return names + " cannot be reached";
}

[[noreturn]] void EndWithoutDisplay(const char* detail) {
  std::fprintf(stderr,
               "Cannot open the game window: %s (%s).\n"
               "Start the game from a desktop session (X11 or Wayland).\n",
               DisplayProblem().c_str(), detail);
  std::exit(EXIT_FAILURE);
}

bool InitVideo() {
  auto& s = S();
  if (s.sdl_video) return true;
  if (s.headless) UseHeadlessDrivers();
  // When the display cannot be reached SDL falls back to drivers that draw into memory
  // and show nothing, and the game would run on unseen. Outside headless mode only the
  // drivers that show a window are tried, unless the user named one in SDL_VIDEODRIVER
  // (the test suite runs the programs under "dummy" that way).
  if (!s.headless && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Without a window there is nothing a game can do, and not every engine interface
    // can tell its game that the start failed: end here, saying why.
    if (!s.headless) EndWithoutDisplay(SDL_GetError());
    std::fprintf(stderr, "core: cannot start video: %s\n", SDL_GetError());
    return false;
  }
  s.sdl_video = true;
  return true;
}

// OpenGL that would rasterise on the CPU (no GPU device, or Mesa told to draw in
// software) costs more than SDL's own software renderer for our few sprites, and its
// libraries alone are some 60 MB: such machines get the software renderer and never load
// them.
bool OnlySoftwareGl() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  std::string always = env("LIBGL_ALWAYS_SOFTWARE");
  if (!always.empty() && always != "0" && always != "false") return true;
  std::string gallium = env("GALLIUM_DRIVER");
  if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swrast") return true;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
  }
  return true;
}

// The OpenGL renderer's GL_RENDERER string names a software rasteriser.
bool RendererIsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  std::string text(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (text.find(soft) != std::string::npos) return true;
  return false;
}

void UseSoftwareWindowSurface() {
  // Without this SDL backs the software renderer's window with an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void QuitVideo() {
  auto& s = S();
  if (!s.sdl_video) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  s.sdl_video = false;
}

void ApplyLogicalSize() {
  auto& s = S();
  if (s.renderer) SDL_RenderSetLogicalSize(s.renderer, s.screen.width, s.screen.height);
}

// Microseconds on a steady clock, for frame pacing (real time even under a manual
// core clock).
std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int timer_depth = 0;

void EraseRemovedTimers() {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [](const auto& e) { return e.removed; }), t.end());
}

detail::TimerEntry* FindTimer(TimerId id) {
  for (auto& t : S().timers)
    if (t.id == id && !t.removed) return &t;
  return nullptr;
}

void DispatchEvent(const SDL_Event& e, const LoopCallbacks& callbacks) {
  auto& s = S();
  if (e.type == SDL_QUIT) {
    s.quit = true;
  } else if (e.type == SDL_WINDOWEVENT) {
    HandleInputEvent(e);
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && callbacks.activate)
      callbacks.activate(true);
    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && callbacks.activate)
      callbacks.activate(false);
  } else {
    HandleInputEvent(e);
  }
}

void PollEvents(const LoopCallbacks& callbacks) {
  if (journal::Replaying()) {
    // The journal is the only input; the window's close button still ends the replay.
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) S().quit = true;
    auto dispatch = [](const SDL_Event& ev, void* context) {
      DispatchEvent(ev, *static_cast<const LoopCallbacks*>(context));
    };
    if (!journal::detail::ReplayIteration(dispatch, const_cast<LoopCallbacks*>(&callbacks)))
      S().quit = true;  // the journal ends here (the recording may have been cut)
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    journal::detail::Polled(e);
    DispatchEvent(e, callbacks);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Window

void SetScreenOptions(const ScreenOptions& options) {
  auto& s = S();
  ScreenOptions o = options;
  o.width = std::max(1, o.width);
  o.height = std::max(1, o.height);
  s.screen = o;
  if (!s.window) return;
  // What was drawn for the old screen is rendered for it; the next frame is drawn anew.
  detail::FlushFrame();
  detail::InvalidateFrame();
  SDL_SetWindowFullscreen(s.window, o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!o.fullscreen) {
    const int scale = detail::WindowScale();
    SDL_SetWindowSize(s.window, o.width * scale, o.height * scale);
    SDL_SetWindowPosition(s.window, SdlPosition(s.pos_x), SdlPosition(s.pos_y));
  }
  ApplyLogicalSize();
  SDL_RenderSetVSync(s.renderer, o.vsync ? 1 : 0);
}

ScreenOptions GetScreenOptions() {
  return S().screen;
}

void SetCaption(std::string_view utf8) {
  auto& s = S();
  s.caption = std::string(utf8);
  if (s.window) SDL_SetWindowTitle(s.window, s.caption.c_str());
}

std::string Caption() {
  return S().caption;
}

void SetWindowPosition(int x, int y) {
  auto& s = S();
  s.pos_x = x;
  s.pos_y = y;
  if (s.window && !s.screen.fullscreen)
    SDL_SetWindowPosition(s.window, SdlPosition(x), SdlPosition(y));
}

void ShowSystemCursor(bool visible) {
  auto& s = S();
  s.cursor_visible = visible;
  if (s.sdl_video) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

Size DesktopSize() {
  auto& s = S();
  bool temporary = !s.sdl_video;
  if (temporary && !InitVideo()) return {};
  SDL_DisplayMode mode{};
  Size size;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) size = {mode.w, mode.h};
  if (temporary) QuitVideo();
  return size;
}

void SetHeadless(bool headless) {
  auto& s = S();
  s.headless = headless;
  if (headless) {
    s.manual_clock = true;
    UseHeadlessDrivers();
  }
}

bool Headless() {
  return S().headless;
}

bool Open() {
  auto& s = S();
  if (s.renderer) return true;
  if (!InitVideo()) return false;
  Uint32 flags = detail::FirstShowFlags();
  if (s.screen.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int scale = detail::WindowScale();
  s.window = SDL_CreateWindow(s.caption.c_str(), SdlPosition(s.pos_x), SdlPosition(s.pos_y),
                              s.screen.width * scale, s.screen.height * scale, flags);
  if (!s.window) {
    std::fprintf(stderr, "core: cannot open a window: %s\n", SDL_GetError());
    QuitVideo();
    return false;
  }
  // The dummy driver has only the software renderer, and asking for acceleration there
  // fails; software is also what makes headless pictures byte-identical. A renderer
  // named in SDL_RENDER_DRIVER is the user's choice and is left to SDL.
  Uint32 vsync = s.screen.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (!s.headless && !chosen && OnlySoftwareGl()) {
    UseSoftwareWindowSurface();
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  } else if (!s.headless) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (s.renderer && !chosen && RendererIsSoftwareGl(s.renderer)) {
      SDL_DestroyRenderer(s.renderer);
      UseSoftwareWindowSurface();
      s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  // The software renderer takes vsync only afterwards (and may not have it).
  if (s.renderer && vsync) SDL_RenderSetVSync(s.renderer, 1);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (!s.renderer) {
    std::fprintf(stderr, "core: cannot create a renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    QuitVideo();
    return false;
  }
  ApplyLogicalSize();
  detail::ApplyWindowIcon(s.window);
  detail::ShowOnDesktop(s.window);
  SDL_ShowCursor(s.cursor_visible ? SDL_ENABLE : SDL_DISABLE);
  detail::StartFrameRecord();
  detail::ResetDrawState();
  Clear();
  journal::detail::WindowOpened(s.screen.width, s.screen.height);
  return true;
}

bool IsOpen() {
  return S().renderer != nullptr;
}

void Close() {
  auto& s = S();
  detail::StopFrameRecord();
  AudioClose();
  detail::FreeAllFonts();
  detail::FreeAllTextures();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.window = nullptr;
  QuitVideo();
  s.timers.clear();
  s.timer_time = 0;
  s.captures.clear();
  s.quit = false;
  detail::ResetDrawState();
  ResetInput();
}

SDL_Window* Window() {
  return S().window;
}
SDL_Renderer* Renderer() {
  return S().renderer;
}

// ---------------------------------------------------------------------------------------
// Clock

std::uint64_t NowMs() {
  auto& s = S();
  if (s.manual_clock) return s.manual_now;
  std::uint64_t now = static_cast<std::uint64_t>(SteadyMicros() / 1000);
  if (!s.real_base_set) {
    s.real_base = now;
    s.real_base_set = true;
  }
  return now - s.real_base;
}

void UseManualClock(bool manual) {
  auto& s = S();
  if (manual == s.manual_clock) return;
  // Switching keeps the clock continuous, so the loop sees no jump either way.
  std::uint64_t now = NowMs();
  s.manual_clock = manual;
  if (manual) {
    s.manual_now = now;
  } else {
    s.real_base_set = false;
    std::uint64_t real = NowMs();
    s.real_base = s.real_base + real - now;
  }
}

bool ManualClock() {
  return S().manual_clock;
}

void AdvanceClock(std::uint64_t ms) {
  S().manual_now += ms;
}

// ---------------------------------------------------------------------------------------
// Timers

TimerId AddTimer(std::function<void()> callback, int interval_ms, bool active) {
  auto& s = S();
  detail::TimerEntry t;
  t.id = s.next_timer++;
  t.callback = std::move(callback);
  t.interval = std::max(1, interval_ms);
  t.active = active;
  t.due = s.timer_time + t.interval;
  s.timers.push_back(std::move(t));
  return s.timers.back().id;
}

void RemoveTimer(TimerId id) {
  if (auto* t = FindTimer(id)) t->removed = true;
  if (timer_depth == 0) EraseRemovedTimers();
}

void SetTimerActive(TimerId id, bool active) {
  auto* t = FindTimer(id);
  if (!t || t->active == active) return;
  t->active = active;
  if (active) t->due = S().timer_time + t->interval;
}

bool TimerActive(TimerId id) {
  auto* t = FindTimer(id);
  return t && t->active;
}

void SetTimerInterval(TimerId id, int interval_ms) {
  auto* t = FindTimer(id);
  if (!t) return;
  t->interval = std::max(1, interval_ms);
  t->due = S().timer_time + t->interval;
}

void SetCatchUpCap(int ms) {
  S().catch_up_cap = std::max(1, ms);
}
int CatchUpCap() {
  return S().catch_up_cap;
}
std::uint64_t TimerTime() {
  return S().timer_time;
}

void StepTimers(std::uint64_t elapsed_ms) {
  auto& s = S();
  std::uint64_t target = s.timer_time + std::min<std::uint64_t>(elapsed_ms, s.catch_up_cap);
  ++timer_depth;
  while (!s.quit) {
    // Earliest due first, so timers of different intervals interleave as in real time.
    detail::TimerEntry* next = nullptr;
    for (auto& t : s.timers)
      if (t.active && !t.removed && t.due <= target && (!next || t.due < next->due)) next = &t;
    if (!next) break;
    s.timer_time = next->due;
    next->due += next->interval;
    auto callback = next->callback;  // the callback may add timers (and so move them)
    if (callback) callback();
  }
  --timer_depth;
  s.timer_time = std::max(s.timer_time, target);
  if (timer_depth == 0) EraseRemovedTimers();
}

// ---------------------------------------------------------------------------------------
// Loop

void Quit() {
  S().quit = true;
}
bool QuitRequested() {
  return S().quit;
}
bool Running() {
  return S().running;
}
std::uint64_t FrameCount() {
  return S().frames;
}
void SetFrameCap(int fps) {
  S().frame_cap = std::max(0, fps);
}
void SetAutoClear(bool on) {
  S().auto_clear = on;
}
void SetIterationHook(std::function<void()> hook) {
  S().iteration_hook = std::move(hook);
}

void Present() {
  if (S().renderer) detail::PresentFrame();
}

bool EndFrame() {
  return S().renderer && detail::FinishFrame();
}

void RedrawNextFrame() {
  detail::InvalidateFrame();
}

std::uint64_t PresentedFrames() {
  return detail::PresentedFrames();
}

int Run(const LoopCallbacks& callbacks) {
  auto& s = S();
  if (s.running) return 1;
  if (!Open()) return 1;
  s.running = true;
  s.frames = 0;
  if (callbacks.init) callbacks.init();
  journal::detail::LoopStarted();
  // Loading time is not a stall to catch up on.
  std::uint64_t last = NowMs();
  std::int64_t next_frame_us = SteadyMicros();
  while (!s.quit) {
    if (s.iteration_hook) {
      auto hook = s.iteration_hook;
      hook();
      if (s.quit) break;
    }
    PollEvents(callbacks);
    std::uint64_t now = NowMs();
    journal::detail::IterationTime(now);
    if (s.quit) break;
    StepTimers(now - last);
    last = now;
    if (s.quit) break;

    if (s.auto_clear) Clear();
    ResetTransform();
    MusicTick();
    if (callbacks.frame) callbacks.frame();
    auto captures = std::move(s.captures);
    s.captures.clear();
    for (auto& c : captures) c();
    journal::detail::BeforePresent();
    bool presented = detail::FinishFrame();
    ++s.frames;

    if (!s.manual_clock) {
      // Pace by an absolute schedule so rounding does not drift; a minimised window
      // still sleeps, so an idle game does not keep a core busy.
      // No cap relies on vsync; without vsync either, 60 frames/s stays the limit.
      std::int64_t period_us = s.frame_cap > 0  ? 1000000 / s.frame_cap
                               : s.screen.vsync ? 0
                                                : 1000000 / 60;
      Uint32 wflags = SDL_GetWindowFlags(s.window);
      if (wflags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
        period_us = std::max<std::int64_t>(period_us, 10000);
      // An unchanged frame is not presented, so vsync does not pace it.
      if (!presented && period_us == 0) period_us = 1000000 / 60;
      next_frame_us += period_us;
      std::int64_t now_us = SteadyMicros();
      if (next_frame_us > now_us) {
        std::this_thread::sleep_for(std::chrono::microseconds(next_frame_us - now_us));
      } else if (now_us - next_frame_us > period_us) {
        next_frame_us = now_us;  // fell behind: start a new schedule, no burst
      }
    }
  }
  journal::detail::LoopEnded();
  if (callbacks.shutdown) callbacks.shutdown();
  s.running = false;
  Close();
  return 0;
}

}  // namespace core
