// SPDX-License-Identifier: GPL-3.0-or-later
// What the layer costs per frame of the train game at 640 x 480, headless: the land of
// the longest level (83 x 10 tiles) scrolled half-way, with and without skipping what
// lies off screen, and the captions of the five menu buttons centred in their boxes.
// One benchmark iteration = one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/core.h"
#include "zengl/zengl_exports.h"

namespace {

bool OpenScreen(benchmark::State& state) {
  core::SetHeadless(true);
  core::SetScreenOptions({640, 480});
  if (core::Open()) return true;
  state.SkipWithError("no renderer");
  return false;
}

zglPTexture LandSheet() {
  std::vector<std::uint32_t> px(600 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 600; ++x)
      px[static_cast<std::size_t>(y) * 600 + x] =
          0xFF305020u + static_cast<std::uint32_t>(x % 24) * 0x000200u;
  core::SavePixelsPng("zengl_bench_land.png", 600, 24, px);
  zglPTexture t = tex_LoadFromFile("zengl_bench_land.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  tex_SetFrameSize(t, 24, 24);
  return t;
}

void LandFrame(benchmark::State& state) {
  if (!OpenScreen(state)) return;
  zglPTexture land = LandSheet();
  std::vector<std::int32_t> cells(83 * 10);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = 1 + static_cast<int>(i * 7 % 25);
  zglTTiles2D tiles{83, 10, 24, 24, cells.data()};
  zglTCamera2D camera{864, 0, 0, 1, 1};
  cam2d_Set(&camera);
  if (state.range(0)) zgl_Enable(ZGL_CLIP_INVISIBLE);
  for (auto _ : state) {
    core::Clear();
    batch2d_Begin();
    tiles2d_Draw(land, 0, 120, &tiles);
    batch2d_End();
  }
  zgl_Disable(ZGL_CLIP_INVISIBLE);
  cam2d_Set(nullptr);
  core::Close();
}
BENCHMARK(LandFrame)->ArgName("clip")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void MenuCaptions(benchmark::State& state) {
  if (!OpenScreen(state)) return;
  zglPFont font = font_LoadFromFile(ZENGL_SAMPLE_DATA "/font.zfi");
  font->pages[0] = tex_LoadFromFile(ZENGL_SAMPLE_DATA "/font.png", ZGL_TEX_NO_COLORKEY, 0x2112);
  const char* captions[5] = {"New\ngame", "Continue", "Scores", "Credits", "Exit"};
  for (auto _ : state) {
    core::Clear();
    for (int i = 0; i < 5; ++i) {
      zglTRect box{12.0f + 130 * i, 380, 100, 100};
      text_DrawInRectEx(font, &box, 0.8f, 1, captions[i], 255, 0xFFFFFF, 0x22);
    }
  }
  core::Close();
}
BENCHMARK(MenuCaptions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
