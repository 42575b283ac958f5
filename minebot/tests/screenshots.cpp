// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of every screen for a look by eye (not a test): splash, menu with its panels
// out, records, a level in play with numbers, flags and a blast, the pause box.
//   minebot_screenshots [folder]   (default /tmp), files minebot-*.png
#include <filesystem>
#include <fstream>
#include <string>

#include "core/testing.h"
#include "menu_tour.h"
#include "minebot/game.h"

using namespace minebot;
using core::MouseButton;
using testing::Advance;

namespace {

// A level around the robot at (2, 3) with mines to count, flag and dig.
constexpr const char* kShowcase =
    "9 7\n"
    "0 0 0 0 0 0 11 11 11\n"
    "0 1 0 0 0 0 0 0 11\n"
    "0 0 0 0 1 0 0 0 10\n"
    "11 0 0 0 0 0 1 0 0\n"
    "9 0 0 1 0 0 0 0 0\n"
    "11 0 0 0 0 0 0 1 0\n"
    "11 11 0 0 0 0 0 0 0\n"
    "2 3\n150\n12\n"
    "0 4\n1 4\n2 4\n3 4\n1 3\n2 3\n3 3\n1 2\n2 2\n1 1\n2 1\n3 1\n";

float CellX(int x) {
  return 384 + 64 * x + 32;
}
float CellY(int y) {
  return 576 - 64 * (y + 1) + 32;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp";
  core::testing::RunDir run(MINEBOT_RUN_DIR);
  {
    std::ofstream("data/maps/showcase.txt") << kShowcase;
    std::ofstream("data/configs/Events.ini")
        << "[EVENTS]\r\nCOUNT=1\r\n1=data\\maps\\showcase.txt\r\n";
  }
  core::testing::GameSession s(GameMain, testing::kTicks);
  if (!s.Start()) return 1;
  testing::TourMenus(
      s, [&](const char* name) { s.Screenshot(out / ("minebot-" + std::string(name) + ".png")); });

  s.Click(512, 284);
  Advance(s, 100);
  s.Click(CellX(1), CellY(5), MouseButton::kRight);
  s.Click(CellX(3), CellY(2), MouseButton::kRight);
  s.Click(CellX(4), CellY(4));
  Advance(s, 14);
  s.MoveMouse(CellX(0), CellY(4));
  Advance(s, 1);
  s.Screenshot(out / "minebot-game.png");
  Advance(s, 80);
  s.MoveMouse(CellX(2), CellY(5));  // a closed cell in reach
  Advance(s, 1);
  s.Screenshot(out / "minebot-game-hover.png");
  s.Click(212, 730);
  s.MoveMouse(700, 500);
  Advance(s, 4);
  s.Screenshot(out / "minebot-pause.png");
  return s.Quit();
}
