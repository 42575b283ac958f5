// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The intro and the three menu pages as a player first sees them, for the tools and tests
// that look at every screen: `shot` is called on each, by name.
#include <functional>

#include "core/testing.h"
#include "krt/game.h"

namespace krt::testing {

inline void ClickButton(core::testing::GameSession& game, const tMenuButton& b) {
  game.Click(b.X + b.W / 2.0f, b.Y + b.H / 2.0f);
}

// Ends on the options page, the resolution 1024x768 chosen but not applied.
inline void TourIntroAndMenu(core::testing::GameSession& game,
                             const std::function<void(const char*)>& shot) {
  TProgram& p = State();
  game.Advance(4500);
  shot("intro-moon");
  game.Advance(3000);
  shot("intro-logo");
  game.Advance(1400);
  shot("intro-text");
  game.PressVk(kEscape);
  game.MoveMouse(300, 200);
  game.Advance(500);
  shot("menu-title");
  ClickButton(game, p.Menu.MainButtons[3]);
  game.MoveMouse(p.Menu.LevelButtons[2].X + 40.0f, p.Menu.LevelButtons[2].Y + 10.0f);
  game.Advance(300);
  shot("menu-levels");
  ClickButton(game, p.Menu.MainButtons[4]);
  ClickButton(game, p.Menu.OptionButtons[2]);
  game.Advance(300);
  shot("menu-options");
}

}  // namespace krt::testing
