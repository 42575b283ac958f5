// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the game, headless, for looking at it, in the desktop's language:
//   [LANG=ru_RU.UTF-8] sparkfuse_shots [FOLDER]   writes
//   FOLDER/sparkfuse-{menu,menu-keys,help,credits,modes,modes-noguess,hint-cursor,
//   hint-guess,noguess-fallback,expert,explosions,win,best,statistics}.png
//                              (FOLDER defaults to /tmp)
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/testing.h"
#include "tour.h"

namespace fs = std::filesystem;
using core::testing::GameSession;
using namespace sparkfuse;

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? fs::absolute(argv[1]) : fs::path("/tmp");
  sparkfuse::testing::RunWithCatalogues run(SPARKFUSE_RUN_DIR);
  if (!run.ok()) return 2;
  GameSession game([] { return RunSparkfuse(20240611); });
  if (!game.Start()) return 1;
  sparkfuse::testing::Driver s{game};
  bool ok = true;
  sparkfuse::testing::Tour(s, [&](const char* name) {
    fs::path png = folder / (std::string("sparkfuse-") + name + ".png");
    bool saved = game.Screenshot(png);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", png.c_str());
    ok &= saved;
  });
  game.Quit();
  return ok ? 0 : 1;
}
