// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the game, headless, for looking at it:
//   sparkfuse_shots [FOLDER]   writes
//   FOLDER/sparkfuse-{menu,menu-keys,help,credits,modes,modes-noguess,hint-cursor,
//   hint-guess,noguess-fallback,expert,explosions,win,best,statistics}.png
//                              (FOLDER defaults to /tmp)
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/testing.h"
#include "driver.h"
#include "sparkfuse/game.h"

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;
using namespace sparkfuse;

namespace {

struct Shooter : sparkfuse::testing::Driver {
  fs::path folder;
  bool ok = true;

  void Shot(const char* name) {
    fs::path png = folder / (std::string("sparkfuse-") + name + ".png");
    bool saved = game.Screenshot(png);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", png.c_str());
    ok &= saved;
  }
  // Opens the safe cells of the columns [c0, c1) and flags the mines beside them.
  void Sweep(int c0, int c1) {
    for (int c = c0; c < c1; ++c)
      for (int r = 0; r < field().rows; ++r)
        if (!field().at(c, r).opened && field().at(c, r).value != kMine) ClickCell(c, r);
  }
};

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? fs::absolute(argv[1]) : fs::path("/tmp");
  RunDir run(SPARKFUSE_RUN_DIR);
  if (!run.ok()) return 2;
  GameSession game([] { return RunSparkfuse(20240611); });
  if (!game.Start()) return 1;
  Shooter s{{game}, folder};
  TMenu& menu = State().screen.menu;

  game.Advance(1500);
  game.MoveMouse(menu.newGameButton.x + 10.0f, menu.newGameButton.y + 8.0f);
  game.Advance(100);
  s.Shot("menu");
  game.PressVk(kKeyDown);
  game.PressVk(kKeyDown);  // the keyboard's highlight on "Best Time"
  s.Shot("menu-keys");
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.ClickButton(menu.helpButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.Shot("help");
  s.ClickButton(menu.backButton);
  s.ClickButton(menu.creditsButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.Shot("credits");
  s.ClickButton(menu.backButton);

  // The mode page with the no-guessing switch, off and on.
  s.ClickButton(menu.newGameButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.Shot("modes");
  s.ClickButton(menu.noGuessButton);
  game.Advance(100);
  s.Shot("modes-noguess");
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
  s.Shot("hint-cursor");
  // The other mark: the least likely mine where nothing is proved (drawn from the state).
  game.InGame([&] { s.field().hintSafe = !s.field().hintSafe; });
  game.Advance(100);
  s.Shot("hint-guess");
  // The note a field shows when no board without guessing was found in time.
  game.InGame([&] { s.field().noGuessFallback = true; });
  game.Advance(100);
  s.Shot("noguess-fallback");
  game.PressVk(27);
  s.ClickButton(menu.newGameButton);
  s.ClickButton(menu.noGuessButton);  // off again for the rest
  s.ClickButton(menu.backButton);

  // Expert in the middle of a game: the left part swept, some mines flagged.
  s.Play(2);
  s.ClickCell(6, 8);
  s.Sweep(0, 9);
  int flags = 0;
  for (int c = 0; c < 10 && flags < 14; ++c)
    for (int r = 0; r < 16 && flags < 14; ++r)
      if (s.field().at(c, r).value == kMine) {
        s.ClickCell(c, r, MouseButton::kRight);
        ++flags;
      }
  game.Advance(60000);
  game.MoveMouse(s.field().originX + 24 * 17 + 12.0f, s.field().originY + 24 * 6 + 12.0f);
  game.Frames(1);  // the press goes where the mouse is once the move is seen
  game.MouseDown();
  game.Advance(100);
  s.Shot("expert");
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
  s.Shot("explosions");

  // A win in "Beginner", with a hint taken on the way: its figures beside the field.
  game.PressVk(27);
  s.Play(0);
  s.ClickCell(4, 4);
  game.PressVk('H');
  game.Advance(25000);
  s.Sweep(0, 9);
  game.MoveMouse(700, 40);
  game.Advance(300);
  s.Shot("win");

  game.PressVk(27);
  s.ClickButton(menu.bestTimeButton);
  game.Advance(100);
  s.Shot("best");
  s.ClickButton(menu.statisticsButton);
  game.MoveMouse(10, 590);
  game.Advance(100);
  s.Shot("statistics");
  game.Quit();
  return s.ok ? 0 : 1;
}
