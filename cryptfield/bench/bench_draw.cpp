// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of the board with every grave of a 20 x 20 graveyard open: the animation
// step and the full redraw of the view and the minimap.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "cryptfield/board.h"
#include "cryptfield/board_draw.h"

namespace {

cryptfield::Board OpenHardBoard() {
  common::Rng rng(7);
  cryptfield::Board board;
  cryptfield::NewGame(board, 20, 20, 100, rng, 0);
  for (int y = 1; y <= 20; ++y)
    for (int x = 1; x <= 20; ++x) {
      auto& cell = board.at(x, y);
      cell.look = cell.content == 0 ? cryptfield::kLookEmptyPit : rng.Below(6) + 1;
      if (cell.content == cryptfield::kPriest) cell.content = 8;
      cell.fade = (x * 37 + y * 11) % 256;  // some still fading, some opaque
      cell.lift = (x + y) % 30 - 15;
    }
  return board;
}

void BM_Tick(benchmark::State& state) {
  cryptfield::Board board = OpenHardBoard();
  cryptfield::BoardPictures pictures = cryptfield::LoadBoardPictures();
  cryptfield::BoardCanvas canvas;
  const int viewX = -static_cast<int>(state.range(0)), viewY = -static_cast<int>(state.range(0));
  for (auto _ : state) {
    cryptfield::AdvanceAnimation(board);
    cryptfield::DrawBoard(board, pictures, canvas, viewX, viewY);
    benchmark::DoNotOptimize(canvas.view.constBits());
  }
}
// Aligned view (25 cells) and a view between cells (36 cells partly visible).
BENCHMARK(BM_Tick)->Arg(0)->Arg(750)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
