// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game headless through its screens and saves a picture of each, for looking at:
//   krt_shots RUN_DIR OUT_PREFIX      (pictures OUT_PREFIX-intro.png, -menu.png, ...)
#include <cstdio>
#include <string>

#include "core/testing.h"
#include "krt/game.h"
#include "menu_tour.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: krt_shots RUN_DIR OUT_PREFIX\n");
    return 2;
  }
  const std::string out = argv[2];
  core::testing::RunDir dir(argv[1]);
  core::testing::GameSession game([] { return krt::RunKrt(1411); });
  if (!game.Start()) return 1;
  krt::TProgram& p = krt::State();
  auto shot = [&](const char* name) { game.Screenshot(out + "-" + name + ".png"); };
  auto click = [&](const krt::tMenuButton& b) { krt::testing::ClickButton(game, b); };

  krt::testing::TourIntroAndMenu(game, shot);
  click(p.Menu.OptionButtons[8]);

  // The second level, a few cells opened, one cell seen through by the spell.
  click(p.Menu.MainButtons[3]);
  click(p.Menu.LevelButtons[1]);
  const krt::TMap& map = p.Map;
  auto cellX = [&](int x) { return map.OriginX - p.Level.CamX + x * p.Level.Zoom.CellSize; };
  auto cellY = [&](int y) { return map.OriginY - p.Level.CamY + y * p.Level.Zoom.CellSize; };
  int opened = 0;
  for (int y = 0; y <= map.MaxY && opened < 6; ++y)
    for (int x = 0; x <= map.MaxX && opened < 6; ++x) {
      const krt::TMapCell& c = map.Cells[x][y];
      if (c.Hole == 0 && c.Empty && c.BombDigit.Count == 0 && (x + y) % 3 == 0) {
        game.Click(cellX(x), cellY(y));
        ++opened;
      }
    }
  game.Advance(2500);
  for (int y = 0; y <= map.MaxY; ++y)
    for (int x = 0; x <= map.MaxX; ++x) {
      const krt::TMapCell& c = map.Cells[x][y];
      if (c.Hole == 0 && !c.Empty && !c.Opened && c.Item != 1) {
        game.Click(cellX(x), cellY(y));
        y = map.MaxY + 1;
        break;
      }
    }
  game.Advance(300);
  game.Click(400, 573);  // the spell icon
  for (int y = map.MaxY - 2; y >= 0; --y)
    for (int x = map.MaxX; x >= 0; --x) {
      const krt::TMapCell& c = map.Cells[x][y];
      if (c.Hole == 0 && !c.Opened && !c.Empty) {
        game.Click(cellX(x), cellY(y));
        y = -1;
        break;
      }
    }
  game.Advance(400);
  game.MoveMouse(cellX(map.MaxX / 2) + 5, cellY(map.MaxY / 2) + 5);
  game.Advance(100);
  shot("level");
  // A cell just opened: its cover falls away in a puff of dust.
  for (int y = map.MaxY - 2; y >= 0; --y)
    for (int x = 0; x <= map.MaxX; ++x) {
      const krt::TMapCell& c = map.Cells[x][y];
      if (c.Hole == 0 && !c.Opened && c.Empty && c.BombDigit.Count > 0) {
        game.Click(cellX(x), cellY(y));
        y = -1;
        break;
      }
    }
  game.Advance(60);
  shot("level-opening");
  game.Advance(240);
  shot("level-opening-later");
  game.Advance(300);
  shot("level-opening-end");

  // Just after a rocket bursts.
  game.InGame([&] { p.Screen = krt::kWin; });
  game.Advance(1500);
  for (int i = 0; i < 200 && p.ZExpl.Fuse <= 21.5f; ++i) game.Advance(11);
  for (int i = 0; i < 200 && p.ZExpl.Fuse > 1; ++i) game.Advance(11);
  game.Advance(150);
  shot("win");
  return game.Quit();
}
