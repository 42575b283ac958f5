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
#include "source.h"
#include "state.h"
#include "still.h"
#include "window_look.h"

namespace core {
namespace detail {

State& S() {
  static State state;
  return state;
}

std::int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace detail

using detail::S;
using detail::SteadyMicros;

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
    names +=
        (names.empty() ? "" : " and ") + std::string("the Wayland display \"") + wayland + "\"";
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
  auto& p = S().process;
  if (p.sdl_video) return true;
  if (p.headless) UseHeadlessDrivers();
  // When the display cannot be reached SDL falls back to drivers that draw into memory
  // and show nothing, and the game would run on unseen. Outside headless mode only the
  // drivers that show a window are tried, unless the user named one in SDL_VIDEODRIVER
  // (the test suite runs the programs under "dummy" that way).
  if (!p.headless && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Without a window there is nothing a game can do, and not every engine interface
    // can tell its game that the start failed: end here, saying why.
    if (!p.headless) EndWithoutDisplay(SDL_GetError());
    std::fprintf(stderr, "core: cannot start video: %s\n", SDL_GetError());
    return false;
  }
  p.sdl_video = true;
  return true;
}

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
  auto& p = S().process;
  if (!p.sdl_video) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  p.sdl_video = false;
}

void ApplyLogicalSize() {
  auto& s = S();
  if (s.run.renderer)
    SDL_RenderSetLogicalSize(s.run.renderer, s.process.screen.width, s.process.screen.height);
}

// The longest a still loop sleeps: well inside the timers' catch-up, so the timers run
// every tick of the time slept on waking; 0 while it must keep the frame pace.
std::int64_t LongestStillWaitMicros() {
  constexpr std::int64_t kLongestUs = 200000;
  auto& s = S();
  // A piece of music restarted by the loop would fall silent for the wait.
  if (s.audio.music && s.audio.music_restarts) return 0;
  return std::min<std::int64_t>(kLongestUs, s.process.catch_up_cap * 750);
}

// Sleeps until an event is queued or `us` have passed; the event stays queued.
void WaitForEvent(std::int64_t us) {
  // X11 and Wayland wait on the display's connection; other drivers, and any driver once
  // joysticks or sensors are open, would have SDL poll every millisecond instead.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool waits = driver &&
                     (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0) &&
                     !SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR);
  if (waits) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(us / 1000));
    return;
  }
  constexpr std::int64_t kSliceUs = 16000;
  for (std::int64_t end = SteadyMicros() + us;;) {
    SDL_PumpEvents();
    std::int64_t left = end - SteadyMicros();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || left <= 0) return;
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(left, kSliceUs)));
  }
}

// SDL's event queue and the core clock: real milliseconds since the core started, or
// the manual clock.
class LiveSource final : public detail::Source {
 public:
  std::uint64_t Now() override {
    auto& c = S().process.clock;
    if (c.manual) return c.manual_now;
    std::uint64_t now = static_cast<std::uint64_t>(SteadyMicros() / 1000);
    if (!c.real_base_set) {
      c.real_base = now;
      c.real_base_set = true;
    }
    return now - c.real_base;
  }

  void Opened(int, int) override {}

  std::uint64_t Start() override {
    std::uint64_t now = Now();
    S().loop.next_frame_us = SteadyMicros();
    return now;
  }

  std::optional<std::uint64_t> Next(const Handler& handle) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return Now();
  }

  void Drawn() override {}

  void Wait(bool presented) override {
    auto& s = S();
    // With the manual clock the test sets the pace.
    if (s.process.clock.manual) return;
    // Pace by an absolute schedule so rounding does not drift; a minimised window
    // still sleeps, so an idle game does not keep a core busy.
    // No cap relies on vsync; without vsync either, 60 frames/s stays the limit.
    const int cap = s.process.frame_cap;
    std::int64_t period_us = cap > 0 ? 1000000 / cap : s.process.screen.vsync ? 0 : 1000000 / 60;
    Uint32 wflags = SDL_GetWindowFlags(s.run.window);
    if (wflags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))
      period_us = std::max<std::int64_t>(period_us, 10000);
    // An unchanged frame is not presented, so vsync does not pace it.
    if (!presented && period_us == 0) period_us = 1000000 / 60;
    std::int64_t& next_frame_us = s.loop.next_frame_us;
    const std::int64_t frame_us = SteadyMicros();
    detail::CountFrame(s.loop.stillness, presented, frame_us);
    if (std::int64_t still_us = detail::StillWaitMicros(s.loop.stillness, period_us, frame_us,
                                                        LongestStillWaitMicros());
        still_us > 0) {
      // Still for a while: nothing but an event is likely to change the picture, so the
      // loop sleeps until one comes, waking now and then for the timers to catch up.
      WaitForEvent(still_us);
      next_frame_us = SteadyMicros();
      return;
    }
    next_frame_us += period_us;
    std::int64_t now_us = SteadyMicros();
    if (next_frame_us > now_us) {
      std::this_thread::sleep_for(std::chrono::microseconds(next_frame_us - now_us));
    } else if (now_us - next_frame_us > period_us) {
      next_frame_us = now_us;  // fell behind: start a new schedule, no burst
    }
  }
};

LiveSource& Live() {
  static LiveSource live;
  return live;
}

// What the loop reads: the live source, or a journal's in its stead.
detail::Source& LoopSource() {
  return journal::detail::Wrap(Live());
}

void EraseRemovedTimers() {
  auto& t = S().run.timers.list;
  t.erase(std::remove_if(t.begin(), t.end(), [](const auto& e) { return e.removed; }), t.end());
}

detail::TimerEntry* FindTimer(TimerId id) {
  for (auto& t : S().run.timers.list)
    if (t.id == id && !t.removed) return &t;
  return nullptr;
}

// Runs the timers for `elapsed_ms` of time (capped).
void StepTimers(std::uint64_t elapsed_ms) {
  auto& s = S();
  auto& timers = s.run.timers;
  std::uint64_t target = timers.time + std::min<std::uint64_t>(elapsed_ms, s.process.catch_up_cap);
  timers.stepping = true;
  while (!s.run.quit) {
    // Earliest due first, so timers of different intervals interleave as in real time.
    detail::TimerEntry* next = nullptr;
    for (auto& t : timers.list)
      if (t.active && !t.removed && t.due <= target && (!next || t.due < next->due)) next = &t;
    if (!next) break;
    timers.time = next->due;
    next->due += next->interval;
    auto callback = next->callback;  // the callback may add timers (and so move them)
    if (callback) callback();
  }
  timers.stepping = false;
  timers.time = std::max(timers.time, target);
  EraseRemovedTimers();
}

void DispatchEvent(const SDL_Event& e, const LoopCallbacks& callbacks) {
  if (e.type == SDL_QUIT) {
    S().run.quit = true;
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

}  // namespace

// ---------------------------------------------------------------------------------------
// Window

void SetScreenOptions(const ScreenOptions& options) {
  auto& s = S();
  ScreenOptions o = options;
  o.width = std::max(1, o.width);
  o.height = std::max(1, o.height);
  s.process.screen = o;
  SDL_Window* window = s.run.window;
  if (!window) return;
  // What was drawn for the old screen is rendered for it; the next frame is drawn anew.
  detail::FlushFrame();
  detail::InvalidateFrame();
  SDL_SetWindowFullscreen(window, o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!o.fullscreen) {
    const int scale = detail::WindowScale();
    SDL_SetWindowSize(window, o.width * scale, o.height * scale);
    SDL_SetWindowPosition(window, SdlPosition(s.process.pos_x), SdlPosition(s.process.pos_y));
  }
  ApplyLogicalSize();
  SDL_RenderSetVSync(s.run.renderer, o.vsync ? 1 : 0);
}

ScreenOptions GetScreenOptions() {
  return S().process.screen;
}

void SetCaption(std::string_view utf8) {
  auto& s = S();
  s.process.caption = std::string(utf8);
  if (s.run.window) SDL_SetWindowTitle(s.run.window, s.process.caption.c_str());
}

std::string Caption() {
  return S().process.caption;
}

void SetWindowPosition(int x, int y) {
  auto& s = S();
  s.process.pos_x = x;
  s.process.pos_y = y;
  if (s.run.window && !s.process.screen.fullscreen)
    SDL_SetWindowPosition(s.run.window, SdlPosition(x), SdlPosition(y));
}

void ShowSystemCursor(bool visible) {
  auto& p = S().process;
  p.cursor_visible = visible;
  if (p.sdl_video) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

Size DesktopSize() {
  // Video stays up for the window that usually follows: starting it costs more than the
  // question (Close() ends it).
  if (!InitVideo()) return {};
  SDL_DisplayMode mode{};
  Size size;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) size = {mode.w, mode.h};
  return size;
}

void SetHeadless(bool headless) {
  auto& p = S().process;
  // Video started for a display before this would keep that display's driver.
  if (headless && !p.headless && !S().run.window) QuitVideo();
  p.headless = headless;
  if (headless) {
    p.clock.manual = true;
    UseHeadlessDrivers();
  }
}

bool Headless() {
  return S().process.headless;
}

bool Open() {
  auto& p = S().process;
  auto& r = S().run;
  if (r.renderer) return true;
  if (!InitVideo()) return false;
  Uint32 flags = detail::FirstShowFlags();
  if (p.screen.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int scale = detail::WindowScale();
  r.window = SDL_CreateWindow(p.caption.c_str(), SdlPosition(p.pos_x), SdlPosition(p.pos_y),
                              p.screen.width * scale, p.screen.height * scale, flags);
  if (!r.window) {
    std::fprintf(stderr, "core: cannot open a window: %s\n", SDL_GetError());
    QuitVideo();
    return false;
  }
  // The dummy driver has only the software renderer, and asking for acceleration there
  // fails; software is also what makes headless pictures byte-identical. A renderer
  // named in SDL_RENDER_DRIVER is the user's choice and is left to SDL.
  Uint32 vsync = p.screen.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (!p.headless && !chosen && OnlySoftwareGl()) {
    UseSoftwareWindowSurface();
    r.renderer = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_SOFTWARE);
  } else if (!p.headless) {
    r.renderer = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (r.renderer && !chosen && RendererIsSoftwareGl(r.renderer)) {
      SDL_DestroyRenderer(r.renderer);
      UseSoftwareWindowSurface();
      r.renderer = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  // The software renderer takes vsync only afterwards (and may not have it).
  if (r.renderer && vsync) SDL_RenderSetVSync(r.renderer, 1);
  if (!r.renderer) r.renderer = SDL_CreateRenderer(r.window, -1, 0);
  if (!r.renderer) {
    std::fprintf(stderr, "core: cannot create a renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(r.window);
    r.window = nullptr;
    QuitVideo();
    return false;
  }
  ApplyLogicalSize();
  detail::ApplyWindowIcon(r.window);
  detail::ShowOnDesktop(r.window);
  SDL_ShowCursor(p.cursor_visible ? SDL_ENABLE : SDL_DISABLE);
  detail::StartFrameRecord();
  detail::StartScaledCopies(r.renderer);
  r.draw = {};
  Clear();
  LoopSource().Opened(p.screen.width, p.screen.height);
  return true;
}

bool IsOpen() {
  return S().run.renderer != nullptr;
}

void Close() {
  auto& s = S();
  // What the frame drew so far is never shown.
  s.frame = {};
  detail::StopFrameRecord();
  AudioClose();
  detail::DestroyTextures();
  if (s.run.renderer) SDL_DestroyRenderer(s.run.renderer);
  if (s.run.window) SDL_DestroyWindow(s.run.window);
  QuitVideo();
  s.run = {};
}

SDL_Window* Window() {
  return S().run.window;
}
SDL_Renderer* Renderer() {
  return S().run.renderer;
}

// ---------------------------------------------------------------------------------------
// Clock

std::uint64_t NowMs() {
  return LoopSource().Now();
}

void UseManualClock() {
  auto& c = S().process.clock;
  if (c.manual) return;
  // The manual clock starts where the real one stands, so the loop sees no jump.
  c.manual_now = Live().Now();
  c.manual = true;
}

bool ManualClock() {
  return S().process.clock.manual;
}

void AdvanceClock(std::uint64_t ms) {
  S().process.clock.manual_now += ms;
}

// ---------------------------------------------------------------------------------------
// Timers

TimerId AddTimer(std::function<void()> callback, int interval_ms, bool active) {
  auto& s = S();
  detail::TimerEntry t;
  t.id = s.process.next_timer++;
  t.callback = std::move(callback);
  t.interval = std::max(1, interval_ms);
  t.active = active;
  t.due = s.run.timers.time + t.interval;
  s.run.timers.list.push_back(std::move(t));
  return s.run.timers.list.back().id;
}

void RemoveTimer(TimerId id) {
  if (auto* t = FindTimer(id)) t->removed = true;
  if (!S().run.timers.stepping) EraseRemovedTimers();
}

void SetTimerActive(TimerId id, bool active) {
  auto* t = FindTimer(id);
  if (!t || t->active == active) return;
  t->active = active;
  if (active) t->due = S().run.timers.time + t->interval;
}

bool TimerActive(TimerId id) {
  auto* t = FindTimer(id);
  return t && t->active;
}

void SetTimerInterval(TimerId id, int interval_ms) {
  auto* t = FindTimer(id);
  if (!t) return;
  t->interval = std::max(1, interval_ms);
  t->due = S().run.timers.time + t->interval;
}

void SetCatchUpCap(int ms) {
  S().process.catch_up_cap = std::max(1, ms);
}
std::uint64_t TimerTime() {
  return S().run.timers.time;
}

// ---------------------------------------------------------------------------------------
// Loop

void Quit() {
  S().run.quit = true;
}
bool QuitRequested() {
  return S().run.quit;
}
bool Running() {
  return S().loop.running;
}
std::uint64_t FrameCount() {
  return S().loop.frames;
}
void SetFrameCap(int fps) {
  S().process.frame_cap = std::max(0, fps);
}
void SetAutoClear(bool on) {
  S().process.auto_clear = on;
}
void SetIterationHook(std::function<void()> hook) {
  S().process.iteration_hook = std::move(hook);
}

void Present() {
  if (S().run.renderer) detail::PresentFrame();
}

bool EndFrame() {
  return S().run.renderer && detail::FinishFrame();
}

std::uint64_t PresentedFrames() {
  return S().process.presented;
}

int Run(const LoopCallbacks& callbacks) {
  auto& s = S();
  if (s.loop.running) return 1;
  if (!Open()) return 1;
  s.loop = {};
  s.loop.running = true;
  if (callbacks.init) callbacks.init();
  // Loading time is not a stall to catch up on.
  std::uint64_t last = LoopSource().Start();
  const detail::Source::Handler dispatch = [&](const SDL_Event& e) { DispatchEvent(e, callbacks); };
  while (!s.run.quit) {
    if (s.process.iteration_hook) {
      auto hook = s.process.iteration_hook;
      hook();
      if (s.run.quit) break;
    }
    std::optional<std::uint64_t> now = LoopSource().Next(dispatch);
    if (!now) s.run.quit = true;  // the source has ended (a journal, perhaps cut short)
    if (s.run.quit) break;
    StepTimers(*now - last);
    last = *now;
    if (s.run.quit) break;

    if (s.process.auto_clear) Clear();
    ResetTransform();
    MusicTick();
    if (callbacks.frame) callbacks.frame();
    auto captures = std::move(s.run.captures);
    s.run.captures.clear();
    for (auto& c : captures) c();
    LoopSource().Drawn();
    bool presented = detail::FinishFrame();
    ++s.loop.frames;
    LoopSource().Wait(presented);
  }
  if (callbacks.shutdown) callbacks.shutdown();
  s.loop.running = false;
  Close();
  return 0;
}

}  // namespace core
