// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the game screen on the largest field (255 x 255 cells, every cell opened
// and counting mines), drawn headless by the software renderer at 1024 x 768.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/core.h"
#include "minebot/game.h"
#include "minebot/level_files.h"
#include "zetra/zetra.h"

namespace {

using namespace minebot;

// Times how long one frame of a very large field takes to draw. OpenedLevel writes the level as
// text; Frame loads it, with the tiles, font and bar pictures, into the program's shared State()
// and then repeats the draw function that each benchmark hands it. The screen must be open and the
// engine loaded before any texture or camera is made. Frame empties the game and the tiles at the
// end, so the next benchmark sets them up again.
std::string OpenedLevel() {
  std::string t = "255 255\n";
  for (int y = 254; y >= 0; --y) {
    // A 1 falls where x is 3, 10 ... 248 and y is 2, 7 ... 252, which gives 36 x 51 = 1836 of the
    // 65025 cells.
    for (int x = 0; x < 255; ++x) t += (x % 7 == 3 && y % 5 == 2) ? "1 " : "0 ";
    t += '\n';
  }
  t += "127 127\n999\n0\n";
  return t;
}

void Frame(benchmark::State& state, void (*draw)(), bool unchanged = false) {
  core::SetHeadless(true);
  core::SetScreenOptions({W, H});
  if (!core::Open() || !zetra::LoadZetraFile(MINEBOT_ZETRA_LIB)) {
    state.SkipWithError("no renderer or engine");
    return;
  }
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(MINEBOT_ASSETS_DIR);
  State().guiFont = zetra::Text_LoadFontFromFile(
      "data\\GUI\\fonts\\GUIFont.tga", "data\\GUI\\fonts\\GUIFontInfo.ofi", -1, kTextureFlags);
  if (!LoadTileSet(std::string(kTileListPath).c_str())) state.SkipWithError("no tiles");
  const char* bar[kBarPictureCount] = {
      "data\\gui\\menu\\Menu_board_r.tga", "data\\gui\\menu\\Menu_board_focus_r.tga",
      "data\\gui\\menu\\Menu_board_l.tga", "data\\gui\\menu\\Menu_board_focus_l.tga",
      "data\\gui\\menu\\Menu_body.tga",    "data\\gui\\menu\\Menu_body_focus.tga",
      "data\\gui\\menu\\Menu_normal.tga"};
  for (int i = 0; i < kBarPictureCount; ++i)
    State().barPictures[i] = zetra::Tex_LoadFromFile(bar[i], -1, kTextureFlags);
  std::filesystem::current_path(old);

  TField& f = State().game.field;
  LoadLevelFromText(f, OpenedLevel());
  for (FieldCell& c : f.grid) c.isOpened = 1;
  f.originX = W / 2 - kCellSize * f.robotX;
  f.originY = H / 2 + kCellSize * f.robotY;
  State().camera = zetra::Cam2D_Create();
  zetra::Cam2D_Set(State().camera);
  core::Clear();
  draw();
  core::Present();
  for (auto _ : state) {
    core::Clear();
    draw();
    if (!unchanged)
      core::Present();
    else if (core::EndFrame())
      state.SkipWithError("an unchanged frame was presented");
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  State().game = GameScreenState{};
  State().tileSet.clear();
  core::Close();
}
void BM_FrameOfLargestField(benchmark::State& state) {
  Frame(state, DrawGameScreen);
}
BENCHMARK(BM_FrameOfLargestField)->Unit(benchmark::kMillisecond);
// The same frame when nothing changed since the last one shown: the draws are recorded
// and compared, and nothing is rendered or presented.
void BM_UnchangedFrameOfLargestField(benchmark::State& state) {
  Frame(state, DrawGameScreen, true);
}
BENCHMARK(BM_UnchangedFrameOfLargestField)->Unit(benchmark::kMillisecond);
// The cells alone, through the field's camera.
void BM_FieldOfLargestField(benchmark::State& state) {
  Frame(state, [] {
    State().camera->enabled = 1;
    DrawField(State().game.field);
    State().camera->enabled = 0;
  });
}
BENCHMARK(BM_FieldOfLargestField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
