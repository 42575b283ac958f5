// SPDX-License-Identifier: GPL-3.0-or-later
// An idle game window: one 10 ms timer and a frame that draws a few rectangles.
// Used to measure what the loop costs while nothing happens.
#include <cstdio>
#include <cstdlib>

#include "core/core.h"

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  core::SetScreenOptions({800, 600});
  core::SetCaption("Idle");
  int ticks = 0;
  core::AddTimer(
      [&] {
        if (++ticks >= seconds * 100) core::Quit();
      },
      10);
  int rc = core::Run({.frame = [] {
    core::FillRect(100, 100, 200, 150, core::Color::Rgb(0x3060A0));
    core::OutlineRect(100, 100, 200, 150, core::Color::Rgb(0xFFFFFF), 2);
  }});
  std::printf("ticks %d\n", ticks);
  return rc;
}
