// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One play that shows every screen of the game: the menu's pages, the mode page with
// the no-guessing switch off and on, a hint and the keyboard's cursor, the note of a board
// that may need a guess, an Expert game in play, a chain of explosions, a win with a hint
// and its figures, the best times and the statistics. `shot(name)` is called on each.
// Shared by the screenshots and the test of the languages.
#include <filesystem>
#include <functional>

#include "core/testing.h"
#include "driver.h"
#include "sparkfuse/game.h"

namespace sparkfuse::testing {

// The build tree's runtime folder copied as the program finds it there, with its compiled
// catalogues beside it, made the working folder.
class RunWithCatalogues {
 public:
  explicit RunWithCatalogues(const std::filesystem::path& run) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(run, "sparkfuse", fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (!ec) fs::copy(run.parent_path() / "locale", "locale", fs::copy_options::recursive, ec);
    if (!ec) fs::current_path("sparkfuse", ec);
    ok_ = scratch_.ok() && !ec;
  }
  bool ok() const { return ok_; }

 private:
  core::testing::RunDir scratch_;
  bool ok_ = false;
};

inline void Tour(Driver& s, const std::function<void(const char*)>& shot) {
  core::testing::GameSession& game = s.game;
  TMenu& menu = State().screen.menu;
  // Opens the safe cells of the columns [c0, c1).
  auto sweep = [&](int c0, int c1) {
    for (int c = c0; c < c1; ++c)
      for (int r = 0; r < s.field().rows; ++r)
        if (!s.field().at(c, r).opened && s.field().at(c, r).value != kMine) s.ClickCell(c, r);
  };

  game.Advance(1500);
  game.MoveMouse(menu.newGameButton.x + 10.0f, menu.newGameButton.y + 8.0f);
  game.Advance(100);
  shot("menu");
  game.PressVk(kKeyDown);
  game.PressVk(kKeyDown);  // the keyboard's highlight on "Best Time"
  shot("menu-keys");
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.ClickButton(menu.helpButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  shot("help");
  s.ClickButton(menu.backButton);
  s.ClickButton(menu.creditsButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  shot("credits");
  s.ClickButton(menu.backButton);

  // The mode page with the no-guessing switch, off and on.
  s.ClickButton(menu.newGameButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  shot("modes");
  s.ClickButton(menu.noGuessButton);
  game.Advance(100);
  shot("modes-noguess");
  // A Beginner board without guessing: a hint, and the keyboard's cursor.
  s.ClickButton(menu.beginnerButton);
  game.Advance(2200);
  s.ClickCell(4, 4);
  game.MoveMouse(10, 590);
  game.Advance(100);
  game.PressVk('H');
  game.PressVk(kKeyDown);
  game.PressVk(kKeyLeft);
  game.Advance(100);
  shot("hint-cursor");
  // The other mark: the least likely mine where nothing is proved (drawn from the state).
  game.InGame([&] { s.field().hintSafe = !s.field().hintSafe; });
  game.Advance(100);
  shot("hint-guess");
  // The note a field shows when no board without guessing was found in time.
  game.InGame([&] { s.field().noGuessFallback = true; });
  game.Advance(100);
  shot("noguess-fallback");
  game.PressVk(27);
  s.ClickButton(menu.newGameButton);
  s.ClickButton(menu.noGuessButton);  // off again for the rest
  s.ClickButton(menu.backButton);

  // Expert in the middle of a game: the left part swept, some mines flagged.
  s.Play(2);
  s.ClickCell(6, 8);
  sweep(0, 9);
  int flags = 0;
  for (int c = 0; c < 10 && flags < 14; ++c)
    for (int r = 0; r < 16 && flags < 14; ++r)
      if (s.field().at(c, r).value == kMine) {
        s.ClickCell(c, r, core::MouseButton::kRight);
        ++flags;
      }
  game.Advance(60000);
  game.MoveMouse(s.field().originX + 24 * 17 + 12.0f, s.field().originY + 24 * 6 + 12.0f);
  game.Frames(1);  // the press goes where the mouse is once the move is seen
  game.MouseDown();
  game.Advance(100);
  shot("expert");
  game.MouseUp();
  game.Advance(100);

  // A chain of explosions: a mine opened, the fuses burn, the first ones go off.
  game.MoveMouse(5, 5);
  game.Advance(100);
  for (int c = 0; c < 30 && !s.field().gameOver; ++c)
    for (int r = 0; r < 16 && !s.field().gameOver; ++r)
      if (s.field().at(c, r).value == kMine && !s.field().at(c, r).flagged &&
          !s.field().at(c, r).opened && c > 12)
        s.ClickCell(c, r);
  game.Advance(3600);
  shot("explosions");

  // A win in "Beginner", with a hint taken on the way: its figures beside the field.
  game.PressVk(27);
  s.Play(0);
  s.ClickCell(4, 4);
  game.PressVk('H');
  game.Advance(25000);
  sweep(0, 9);
  game.MoveMouse(700, 40);
  game.Advance(300);
  shot("win");

  game.PressVk(27);
  s.ClickButton(menu.bestTimeButton);
  game.Advance(100);
  shot("best");
  s.ClickButton(menu.statisticsButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  shot("statistics");
}

}  // namespace sparkfuse::testing
