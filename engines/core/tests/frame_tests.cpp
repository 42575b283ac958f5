// SPDX-License-Identifier: GPL-3.0-or-later
// Frames that draw what the last presented frame drew are not presented again; every
// other frame is, and reading pixels always sees the frame as drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing.h"
#include "test_util.h"

namespace {

using core::Color;
using core_test::MakeTexture;

// A small scene of every kind of draw: a tinted sprite, a turned one, a fill, a line
// and free triangles, under a camera. `tweak` may change one thing of it.
struct Scene {
  core::TextureId tex = 0;
  std::uint32_t clear = 0x102030;
  Color fill = Color::Rgb(0x40C040, 200);
  core::Camera camera{.x = 2, .y = 1, .enabled = true};
  core::Color current = Color::Rgb(0xFFFFFF);

  void Load() {
    tex = MakeTexture(8, 8, [](int x, int y) { return (x + y) % 2 ? 0xFFFF0000 : 0xFF0000FF; });
  }
  void Draw() const {
    core::SetClearColor(clear);
    core::Clear();
    core::SetCamera(camera);
    core::SetColor(current);
    core::DrawSprite(tex, 4, 4, 16, 16, {.color = Color::Rgb(0xFFFFFF, 180)});
    core::DrawSprite(tex, 30, 4, 16, 16, {.angle = 30});
    core::FillRect(4, 24, 20, 10, fill);
    core::DrawLine(0, 40, 60, 46, Color::Rgb(0xFFFF00));
    const core::Vertex tri[3] = {{.x = 40, .y = 30}, {.x = 60, .y = 30}, {.x = 50, .y = 44}};
    core::DrawTriangles(0, tri, 3);
  }
};

// Runs the loop headless for `frames` iterations; `before(i)` runs at the start of
// iteration i. Returns the number of frames presented in each iteration.
std::vector<int> RunFrames(int frames, const std::function<void()>& init,
                           const std::function<void()>& frame,
                           const std::function<void(int)>& before = {}) {
  core::SetHeadless(true);
  core::SetScreenOptions({64, 48});
  std::vector<int> presented;
  int i = 0;
  std::uint64_t at_start = 0;
  core::SetIterationHook([&] {
    if (i > 0) presented.push_back(static_cast<int>(core::PresentedFrames() - at_start));
    if (i == frames) {
      core::Quit();
      return;
    }
    at_start = core::PresentedFrames();
    if (before) before(i);
    ++i;
    core::AdvanceClock(16);
  });
  core::Run({.init = init, .frame = frame});
  core::SetIterationHook({});
  return presented;
}

TEST(FrameRecord, AnUnchangedFrameIsNotPresentedAndEachKindOfChangeIs) {
  struct Case {
    std::string name;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"nothing", {}},
      {"texture pixels",
       [](Scene& s) {
         std::vector<std::uint32_t> px(64, 0xFF0000FF);
         px[9] = 0xFF00FF00;  // one pixel
         core::UpdateTexture(s.tex, px.data());
       }},
      {"fill colour", [](Scene& s) { s.fill.g += 1; }},
      {"clear colour", [](Scene& s) { s.clear ^= 1; }},
      {"camera", [](Scene& s) { s.camera.x += 0.5f; }},
  };
  for (const auto& c : cases) {
    Scene scene;
    auto presented = RunFrames(
        6, [&] { scene.Load(); }, [&] { scene.Draw(); },
        [&](int i) {
          if (i == 3 && c.change) c.change(scene);
        });
    // The first frame is drawn; a change shows once, in the frame it happens in.
    std::vector<int> expected = {1, 0, 0, c.change ? 1 : 0, 0, 0};
    EXPECT_EQ(presented, expected) << c.name;
  }
}

TEST(FrameRecord, TheCurrentColourAloneDrawsNothingAndSoChangesNothing) {
  Scene scene;
  auto presented = RunFrames(
      4, [&] { scene.Load(); }, [&] { scene.Draw(); },
      [&](int i) {
        if (i == 2) scene.current = Color::Rgb(0x123456);
      });
  EXPECT_EQ(presented, (std::vector<int>{1, 0, 0, 0}));
}

TEST(FrameRecord, ExposedShownOrResizedWindowsAreDrawnAgain) {
  for (auto event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESIZED}) {
    Scene scene;
    auto presented = RunFrames(
        4, [&] { scene.Load(); }, [&] { scene.Draw(); },
        [&](int i) {
          if (i != 2) return;
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          e.window.event = static_cast<Uint8>(event);
          e.window.windowID = SDL_GetWindowID(core::Window());
          SDL_PushEvent(&e);
        });
    EXPECT_EQ(presented, (std::vector<int>{1, 0, 1, 0})) << "window event " << event;
  }
  // A switch to full screen (or any change of the screen options) as well.
  Scene scene;
  auto presented = RunFrames(
      4, [&] { scene.Load(); }, [&] { scene.Draw(); },
      [&](int i) {
        if (i == 2) core::SetScreenOptions({64, 48, true});
      });
  EXPECT_EQ(presented, (std::vector<int>{1, 0, 1, 0}));
}

TEST(FrameRecord, AFrameDrawnOverThePreviousPictureIsAlwaysPresented) {
  // Without the clear the picture builds up: equal draws make a different picture.
  core::SetAutoClear(false);
  auto presented = RunFrames(
      4, [] {}, [] { core::FillRect(0, 0, 10, 10, Color::Rgb(0xFFFFFF, 40)); });
  core::SetAutoClear(true);
  EXPECT_EQ(presented, (std::vector<int>{1, 1, 1, 1}));
}

Scene toy_scene;
int ToyMain() {
  core::SetScreenOptions({64, 48});
  return core::Run({.init = [] { toy_scene.Load(); }, .frame = [] { toy_scene.Draw(); }});
}

TEST(FrameRecord, AScreenshotAfterSkippedFramesShowsTheFrame) {
  toy_scene = Scene{};
  core::testing::GameSession game(ToyMain);
  ASSERT_TRUE(game.Start());
  int w = 0, h = 0;
  auto first = game.Capture(&w, &h);
  ASSERT_EQ(w * h, 64 * 48);
  game.Frames(5);
  std::uint64_t presented = 0;
  game.InGame([&] { presented = core::PresentedFrames(); });
  game.Frames(5);
  game.InGame([&] { presented = core::PresentedFrames() - presented; });
  EXPECT_EQ(presented, 0u);  // the frames were skipped...
  EXPECT_EQ(game.Capture(&w, &h), first);  // ...and the capture still draws the picture
  // A change between skipped frames shows in the next capture.
  game.InGame([] { toy_scene.fill = Color::Rgb(0xFF00FF); });
  auto changed = game.Capture(&w, &h);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed[static_cast<std::size_t>(30) * w + 10] & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(game.Quit(), 0);
}

using Frames = core_test::CoreTest;

TEST_F(Frames, ATextureFreedOrChangedAfterItWasDrawnShowsAsItWasWhenDrawn) {
  auto red = MakeTexture(4, 4, [](int, int) { return 0xFFFF0000; });
  auto blue = MakeTexture(4, 4, [](int, int) { return 0xFF0000FF; });
  core::DrawSprite(red, 0, 0, 4, 4);
  core::FreeTexture(red);
  core::DrawSprite(blue, 10, 0, 4, 4);
  std::vector<std::uint32_t> green(16, 0xFF00FF00);
  core::UpdateTexture(blue, green.data());
  core::DrawSprite(blue, 20, 0, 4, 4);
  EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel(11, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Pixel(21, 1) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace

namespace {

TEST_F(Frames, AFrameDrawnOutsideTheLoopIsSkippedWhenItRepeatsAPresentedOne) {
  auto draw = [] {
    core::SetClearColor(0x203040);
    core::Clear();
    core::FillRect(10, 10, 20, 20, Color::Rgb(0xFF8000));
  };
  draw();
  core::Present();  // a loading screen: always shown
  draw();
  EXPECT_FALSE(core::EndFrame());
  core::FillRect(0, 0, 1, 1, Color::Rgb(0xFFFFFF));
  EXPECT_TRUE(core::EndFrame());  // no longer the same frame
  EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(15, 15) & 0xFFFFFF, 0xFF8000u);
}

}  // namespace
