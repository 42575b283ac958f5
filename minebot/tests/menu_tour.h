// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash, the menu with both its panels out and the records, as a player first sees
// them, for the tools and tests that look at every screen: `shot` is called on each, by
// name. Ends back on the menu.
#include <functional>

#include "core/testing.h"
#include "minebot/game.h"

namespace minebot::testing {

// The game's own tick as the length of a loop iteration.
inline constexpr core::testing::SessionOptions kTicks{.frame_ms = 25};

inline void Advance(core::testing::GameSession& s, int ticks) {
  s.Advance(ticks * 25);
}

inline void TourMenus(core::testing::GameSession& s, const std::function<void(const char*)>& shot) {
  Advance(s, 90);
  shot("splash");
  s.PressVk(kVkEscape);
  Advance(s, 40);
  s.MoveMouse(520, 8);  // the collapsed strip at the top edge
  Advance(s, 20);
  s.MoveMouse(600, 60);
  Advance(s, 2);
  shot("menu");
  s.MoveMouse(500, H - 8);
  Advance(s, 20);
  s.MoveMouse(560, H - 40);
  Advance(s, 2);
  shot("menu-bottom");
  s.Click(512, 344);
  Advance(s, 60);
  s.MoveMouse(300, 558);
  Advance(s, 2);
  shot("records");
  s.Click(280, 558);
  Advance(s, 60);
}

}  // namespace minebot::testing
