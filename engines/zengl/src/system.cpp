// SPDX-License-Identifier: GPL-3.0-or-later
// Window, loop, events, switches and timers.
#include <algorithm>

#include "common/cp1251.h"
#include "state.h"
#include "zengl/zengl_exports.h"

namespace zengl {

State& S() {
  // Built on first use, so it is ready whatever order the source files' own statics are
  // initialised in.
  static State state;
  return state;
}

namespace {

void HoldTimers(bool hold) {
  for (core::TimerId id : S().timers) core::SetTimerActive(id, !hold);
}

void OnLoad() {
  if (S().load) S().load();
}

void OnDraw() {
  if (S().draw) S().draw();
}

void OnExit() {
  if (S().exit) S().exit();
}

void OnActivate(bool active) {
  auto& s = S();
  // Recorded even with autopause off, so that zgl_Enable can tell whether to hold the timers at
  // once.
  s.focused = active;
  if (s.autopause) HoldTimers(!active);
  if (s.activate) s.activate(active);
}

}  // namespace
}  // namespace zengl

using zengl::S;

void zgl_Reg(std::uint32_t what, void* proc) {
  auto& s = S();
  if (what == ZGL_EVENT_ACTIVATE) {
    s.activate = reinterpret_cast<zglTActivateProc>(proc);
    return;
  }
  // The other events take a procedure without arguments; an unknown event is ignored.
  zglTProc* slot = what == ZGL_EVENT_LOAD   ? &s.load
                   : what == ZGL_EVENT_DRAW ? &s.draw
                   : what == ZGL_EVENT_EXIT ? &s.exit
                                            : nullptr;
  if (slot) *slot = reinterpret_cast<zglTProc>(proc);
}

void zgl_Init(std::uint8_t, std::uint8_t) {
  auto& s = S();
  // Edges left over from an earlier run in this process belong to nobody.
  zengl::CollectInput();
  // Cleared after collecting, so edges still waiting in the core are taken in and dropped too.
  s.edges = {};
  s.focused = true;
  core::Run({.init = zengl::OnLoad,
             .frame = zengl::OnDraw,
             .shutdown = zengl::OnExit,
             .activate = zengl::OnActivate});
  // The core has closed the window with everything made for it; the next run starts
  // from the defaults.
  core::ConsumerId consumer = s.consumer;
  // This also forgets the registered procedures, the camera and the switches, so the game must set
  // them again before another zgl_Init. The consumer is carried over, since CollectInput would
  // otherwise create a second one.
  s = zengl::State{};
  s.consumer = consumer;
}

void zgl_Exit() {
  core::Quit();
}

void zgl_Enable(std::uint32_t what) {
  auto& s = S();
  if (what & ZGL_APP_AUTOPAUSE) {
    s.autopause = true;
    if (!s.focused) zengl::HoldTimers(true);
  }
  if (what & ZGL_CLIP_INVISIBLE) s.clip = true;
}

void zgl_Disable(std::uint32_t what) {
  auto& s = S();
  if (what & ZGL_APP_AUTOPAUSE) {
    s.autopause = false;
    // Timers held by a loss of focus run again right away, even if the window is still inactive.
    zengl::HoldTimers(false);
  }
  if (what & ZGL_CLIP_INVISIBLE) s.clip = false;
}

void scr_SetOptions(std::uint16_t width, std::uint16_t height, std::uint16_t, std::uint16_t,
                    bool fullscreen, bool vsync) {
  core::SetScreenOptions(
      {.width = width, .height = height, .fullscreen = fullscreen, .vsync = vsync});
}

void wnd_ShowCursor(bool show) {
  core::ShowSystemCursor(show);
}

void wnd_SetCaption(const char* caption) {
  core::SetCaption(common::Cp1251ToUtf8(caption ? caption : ""));
}

std::int32_t timer_Add(zglTProc proc, std::uint32_t interval) {
  if (!proc) return 0;
  auto& s = S();
  // An interval of 0 becomes 1 ms, and the upper limit keeps the value within int.
  int ms = static_cast<int>(std::clamp<std::uint32_t>(interval, 1, 1u << 30));
  // A timer added while autopause is holding the others starts held too, and OnActivate releases
  // it with them when focus returns.
  core::TimerId id = core::AddTimer([proc] { proc(); }, ms, !(s.autopause && !s.focused));
  s.timers.push_back(id);
  return id;
}
