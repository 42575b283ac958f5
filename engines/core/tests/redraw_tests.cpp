// SPDX-License-Identifier: GPL-3.0-or-later
// What the core does to cost less: pictures scaled once and kept, large pictures whose
// pixels go while nothing draws from them, and frames drawn and presented only where they
// changed (the pixels must be exactly those of drawing everything anew); video started
// once.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/testing.h"
#include "state.h"
#include "test_util.h"

namespace {

using core::Color;
using core_test::MakeTexture;

class Redraw : public core_test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Busy behind, so that every blend shows.
    backdrop_ = MakeTexture(320, 240, [](int x, int y) {
      return 0xFF000000u | static_cast<std::uint32_t>((x * 7) % 256) << 16 |
             static_cast<std::uint32_t>((y * 5) % 256) << 8 |
             static_cast<std::uint32_t>((x ^ y) & 0xFF);
    });
    sprite_ = MakeTexture(37, 23, [](int x, int y) {
      return static_cast<std::uint32_t>((x * 255) / 36) << 24 |
             static_cast<std::uint32_t>(y * 11) << 16 | static_cast<std::uint32_t>(x * 6) << 8 |
             0x40;
    });
    opaque_ = MakeTexture(40, 30, [](int x, int y) {
      return 0xFF000000u | static_cast<std::uint32_t>(x * 6) << 16 |
             static_cast<std::uint32_t>(y * 8) << 8 | 0x80;
    });
  }

  // The pixels of `draw` in three presented frames in a row.
  std::vector<std::vector<std::uint32_t>> ThreeFrames(const std::function<void()>& draw) {
    std::vector<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 3; ++i) {
      core::SetClearColor(0x102030);
      core::Clear();
      draw();
      int w = 0, h = 0;
      frames.push_back(core::ReadPixels(&w, &h));
      core::Present();
    }
    return frames;
  }

  core::TextureId backdrop_ = 0, sprite_ = 0, opaque_ = 0;
};

TEST_F(Redraw, APictureScaledOnceDrawsTheSamePixelsAsScaledEachTime) {
  struct Case {
    std::string name;
    bool transparent;  // the sprite with its alpha, or the opaque picture
    float x, y, w, h;
    Color color;
    core::Blend blend;
    bool region;  // part of the picture only
  };
  const Color white{};
  const Case cases[] = {
      {"smaller", true, 20, 30, 19.6f, 11.4f, white, core::Blend::kAlpha, false},
      {"larger", true, 50.5f, 40.25f, 120, 77, white, core::Blend::kAlpha, false},
      {"tinted and faded", true, 10, 10, 90, 50, Color::Rgb(0x80FF40, 150), core::Blend::kAlpha,
       false},
      {"added", true, 10, 10, 90, 50, Color::Rgb(0xFFFFFF, 200), core::Blend::kAdd, false},
      {"past the left and top", true, -30.5f, -12, 100, 60, white, core::Blend::kAlpha, false},
      {"past the right and bottom", true, 280, 200, 100, 60, white, core::Blend::kAlpha, false},
      {"part of it", true, 100, 100, 50, 70, white, core::Blend::kAlpha, true},
      {"opaque", false, 7, 9, 77, 51, white, core::Blend::kAlpha, false},
      {"opaque past every edge", false, -10, -10, 340, 260, white, core::Blend::kAlpha, false},
      {"opaque faded", false, 30, 20, 64, 48, Color::Rgb(0xFFFFFF, 100), core::Blend::kAlpha,
       false},
      {"opaque tinted", false, 30, 20, 64, 48, Color::Rgb(0x4080C0), core::Blend::kAlpha, false},
      {"opaque unscaled", false, 30, 20, 40, 30, white, core::Blend::kAlpha, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::TextureId tex = c.transparent ? sprite_ : opaque_;
    auto frames = ThreeFrames([&] {
      core::DrawSprite(backdrop_, 0, 0, 320, 240);
      core::SetBlend(c.blend);
      if (c.region)
        core::DrawRegion(tex, 5, 3, 20, 15, c.x, c.y, c.w, c.h, {.color = c.color});
      else
        core::DrawSprite(tex, c.x, c.y, c.w, c.h, {.color = c.color});
      core::SetBlend(core::Blend::kAlpha);
    });
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
  }
  // The scaled copies were drawn from, not made anew each frame.
  EXPECT_GT(core::detail::S().run.scaled.bytes, 0u);
}

TEST_F(Redraw, AChangedOrFreedPictureIsNotDrawnFromItsOldScaledCopy) {
  std::vector<std::uint32_t> green(37 * 23, 0xFF00FF00);
  auto draw = [&] { core::DrawSprite(sprite_, 0, 0, 74, 46); };
  ThreeFrames(draw);
  ASSERT_GT(core::detail::S().run.scaled.bytes, 0u);
  core::UpdateTexture(sprite_, green.data());
  EXPECT_EQ(core::detail::S().run.scaled.bytes, 0u);
  auto frames = ThreeFrames(draw);
  EXPECT_EQ(frames[2][10 * 320 + 10] & 0xFFFFFF, 0x00FF00u);
  core::FreeTexture(sprite_);
  EXPECT_TRUE(core::detail::S().run.scaled.copies.empty());
}

// A picture loaded from files, drawn only through its scaled copy (and off the window),
// lets its pixels go; anything else decodes them again from the files as they were read,
// though the files are gone: every draw shows what it showed before.
TEST_F(Redraw, APictureWhosePixelsWentDrawsAsBefore) {
  core::testing::RunDir dir;
  ASSERT_TRUE(dir.ok());
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 24, SDL_PIXELFORMAT_RGB24);
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 24, SDL_PIXELFORMAT_RGB24);
  for (SDL_Surface* p : {picture, mask})
    for (int y = 0; y < p->h; ++y)
      for (int x = 0; x < p->w; ++x) {
        auto* px = static_cast<std::uint8_t*>(p->pixels) + y * p->pitch + x * 3;
        const bool keyed = p == picture && x % 16 == 0;
        px[0] = keyed ? 0xFF : static_cast<std::uint8_t>(x * 7);
        px[1] = keyed ? 0x00 : static_cast<std::uint8_t>(p == mask ? x + y : y * 5);
        px[2] = keyed ? 0xFF : static_cast<std::uint8_t>(x ^ y);
      }
  ASSERT_EQ(IMG_SavePNG(picture, "Back.png"), 0);
  ASSERT_EQ(IMG_SavePNG(mask, "back_m.png"), 0);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(mask);
  const core::TextureOptions options{.colour_key = 0xFF00FF, .mask_path = "back_m.png"};
  const core::TextureId id = core::LoadTexture("BACK.png", options);
  const core::TextureId spare = core::LoadTexture("back.png", options);
  ASSERT_NE(id, 0u);
  ASSERT_NE(spare, 0u);
  std::filesystem::remove("Back.png");
  std::filesystem::remove("back_m.png");

  const Color w{};
  const std::function<void()> draws[] = {
      [&] { core::DrawSprite(id, -40, -30, 400, 300); },  // the one through its copy
      [&] { core::DrawSprite(id, 10, 20, 200, 150); },
      [&] { core::DrawSprite(id, 0, 0, 320, 240); },
      [&] { core::DrawSprite(id, 20, 10, 250, 180, {.angle = 30}); },
      [&] {
        core::DrawQuad(
            id, {{30, 20, 0, 0, w}, {300, 40, 1, 0, w}, {280, 230, 1, 1, w}, {10, 200, 0, 1, w}});
      },
  };
  std::vector<std::vector<std::uint32_t>> before;
  for (const auto& draw : draws) before.push_back(ThreeFrames(draw)[2]);

  auto pixels = [](core::TextureId t) { return core::detail::FindTexture(t)->texture; };
  // Frames of `t` through its copy, and off the window, till its pixels go.
  auto until_pixels_go = [&](core::TextureId t, int most_frames = 20000) {
    for (int i = 0; i < most_frames && pixels(t); ++i) {
      core::Clear();
      core::DrawSprite(t, -40, -30, 400, 300);
      core::DrawSprite(t, 330, 10, 50, 40);  // SDL draws nothing there
      core::Present();
    }
    return pixels(t) == nullptr;
  };
  ASSERT_TRUE(until_pixels_go(id));
  EXPECT_EQ(ThreeFrames(draws[0])[2], before[0]);
  EXPECT_EQ(pixels(id), nullptr);
  for (std::size_t i = 1; i < std::size(draws); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(until_pixels_go(id));
    EXPECT_EQ(ThreeFrames(draws[i])[0], before[i]);
  }

  // Handed out or changed, the pixels are no longer the files' alone: they stay.
  ASSERT_TRUE(until_pixels_go(id));
  EXPECT_NE(core::SdlTexture(id), nullptr);
  EXPECT_FALSE(until_pixels_go(id, 5000));
  ASSERT_TRUE(until_pixels_go(spare));
  std::vector<std::uint32_t> green(320 * 240, 0xFF00FF00);
  ASSERT_TRUE(core::UpdateTexture(spare, green.data()));
  EXPECT_FALSE(until_pixels_go(spare, 5000));
  EXPECT_EQ(ThreeFrames([&] { core::DrawSprite(spare, 0, 0, 320, 240); })[0][5 * 320 + 5],
            0xFF00FF00u);
}

// Frames drawn only where they changed leave the rest of the picture as it was: what it
// shows keeps its copies and pixels however long it stands. Copies of what it no longer
// shows, such as the sizes a growing picture went through, do not pile up.
TEST_F(Redraw, WhatTheScreenShowsStaysAndWhatItLeftGoes) {
  core::testing::RunDir dir;
  ASSERT_TRUE(dir.ok());
  SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 200, 100, 50));
  ASSERT_EQ(IMG_SavePNG(flat, "flat.png"), 0);
  SDL_FreeSurface(flat);
  const core::TextureId still = core::LoadTexture("flat.png");
  ASSERT_NE(still, 0u);
  auto& cache = core::detail::S().run.scaled;
  auto copy_bytes = [&](int w, int h, bool of_that_size) {
    std::size_t bytes = 0;
    for (const auto& [key, copy] : cache.copies)
      if (copy.texture && key.texture == sprite_ &&
          (key.width == w && key.height == h) == of_that_size)
        bytes += copy.bytes;
    return bytes;
  };
  // Drawn whole (as when most of the window changes) or where it changed.
  auto frame = [&](int i, int grown, bool whole) {
    core::Clear();
    core::DrawSprite(still, 0, 0, 160, 120);
    core::DrawSprite(sprite_, 200, 10, 74, 46);
    if (grown >= 0) core::DrawSprite(sprite_, 10, 130, 60 + 2.0f * grown, 40 + 1.0f * grown);
    core::FillRect(180 + static_cast<float>(i % 100), 220, 4, 4, Color::Rgb(0xFFFFFF));
    if (whole)
      core::Present();
    else
      core::EndFrame();
  };
  const std::uint64_t partly = core::detail::S().process.presented_partly;
  for (int i = 0; i < 800; ++i) frame(i, -1, i < 2);
  EXPECT_GE(core::detail::S().process.presented_partly - partly, 700u);
  EXPECT_NE(core::detail::FindTexture(still)->texture, nullptr);
  EXPECT_GT(copy_bytes(74, 46, true), 0u);

  for (int i = 0; i < 180; ++i) frame(i, i / 3, true);
  EXPECT_GT(copy_bytes(74, 46, false), std::size_t{2} << 20);
  for (int i = 0; i < 200; ++i) frame(i, -1, false);
  EXPECT_LE(copy_bytes(74, 46, false), std::size_t{1} << 20);
  EXPECT_GT(copy_bytes(74, 46, true), 0u);
}

// Frames of a moving scene, each drawn where it changed and then, for comparison, whole.
TEST_F(Redraw, AFrameDrawnOnlyWhereItChangedShowsWhatTheWholeFrameShows) {
  auto scene = [&](int i) {
    core::SetClearColor(0x102030);
    core::Clear();
    core::DrawSprite(backdrop_, 0, 0, 320, 240);
    core::FillRect(200, 150, 30, 20, Color::Rgb(i % 3 ? 0x00FF00 : 0xFF0000, 180));
    core::DrawSprite(sprite_, 10 + 1.4f * i, 20, 19.6f, 11.4f);               // drifting, scaled
    core::DrawSprite(sprite_, 14 + 1.4f * i, 24, 74, 46);                     // over it
    core::DrawSprite(opaque_, -20 + 3.0f * i, 200, 40, 30);                   // across an edge
    core::DrawSprite(sprite_, 300, 100, 37, 23, {.angle = 10.0f * (i / 6)});  // now and then
    core::DrawLine(220, 10, 310, 60, Color::Rgb(0xFFFF00));  // still, free geometry
    core::DrawSprite(sprite_, 120, 120, 37, 23, {.color = Color::Rgb(0xFFFFFF, 55 + 20 * (i % 9))});
    // Turned, turned and scaled, mirrored: still, under the strip that moves.
    core::DrawSprite(sprite_, 150, 160, 37, 23, {.angle = 25});
    core::DrawSprite(opaque_, 200, 190, 50.5f, 30.25f, {.angle = -40});
    core::DrawSprite(sprite_, 110, 200, 37, 23, {.flip_x = true});
    // A speck changing colour on a see-through picture: the picture does not hide what is under.
    core::DrawSprite(sprite_, 250, 150, 60, 40);
    core::FillRect(270, 165, 4, 4, Color::Rgb(i % 3 ? 0xFF00FF : 0x00FFFF));
    // Free geometry under what moves: glyph-like quads at their size and scaled, a
    // turned quad, triangles and a slanted line.
    core::FillRect(90 + 7.0f * i, 125, 6, 115, Color::Rgb(0x000000, 40));
    const Color w{};
    for (int k = 0; k < 6; ++k) {
      float x = 60 + 40.0f * k, y = 80 + 10.0f * (k % 3), gw = k % 2 ? 37 : 23.5f,
            gh = k % 2 ? 23 : 17.25f;
      core::DrawQuad(
          sprite_,
          {{x, y, 0, 0, w}, {x + gw, y, 1, 0, w}, {x + gw, y + gh, 1, 1, w}, {x, y + gh, 0, 1, w}});
    }
    // Scaled, with a speck changing colour on it: a piece that cuts the quad.
    const float gx = 200, gy = 8;
    core::DrawQuad(sprite_, {{gx, gy, 0, 0, w},
                             {gx + 23.5f, gy, 1, 0, w},
                             {gx + 23.5f, gy + 17.25f, 1, 1, w},
                             {gx, gy + 17.25f, 0, 1, w}});
    core::FillRect(gx + 9, gy + 6, 3, 3, Color::Rgb(i % 4 == 3 ? 0xFFFFFF : 0x000000));
    core::DrawQuad(
        opaque_,
        {{150, 150, 0, 0, w}, {190, 160, 1, 0, w}, {180, 200, 1, 1, w}, {140, 190, 0, 1, w}});
    const core::Vertex tri[6] = {{.x = 100, .y = 130, .color = Color::Rgb(0xFF0000, 200)},
                                 {.x = 170, .y = 135, .color = Color::Rgb(0x00FF00, 100)},
                                 {.x = 120, .y = 180, .color = Color::Rgb(0x0000FF)},
                                 {.x = 100.5f, .y = 60.5f, .u = 0, .v = 0},
                                 {.x = 190.25f, .y = 90, .u = 1, .v = 0.5f},
                                 {.x = 130, .y = 110.75f, .u = 0.2f, .v = 1}};
    core::DrawTriangles(0, tri, 3);
    core::DrawTriangles(sprite_, tri + 3, 3);
    core::DrawLine(80, 50, 230, 120, Color::Rgb(0x00FFFF, 180), 3);
  };
  int w = 0, h = 0;
  const std::uint64_t partly = core::detail::S().process.presented_partly;
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    scene(i);
    core::EndFrame();
    auto shown = core::ReadPixels(&w, &h);
    core::detail::InvalidateFrame();
    scene(i);
    ASSERT_TRUE(core::EndFrame());
    EXPECT_EQ(shown, core::ReadPixels(&w, &h));
  }
  // Most frames were drawn in part: a scaled picture is so once kept, a turned one never.
  EXPECT_GE(core::detail::S().process.presented_partly - partly, 8u);
}

}  // namespace

namespace {

// Video starts once for a game that asks the desktop's size before its window opens.
TEST(DesktopSize, LeavesVideoUpForTheWindowThatFollows) {
  core::SetHeadless(true);
  EXPECT_EQ(core::DesktopSize().width, 1024);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  ASSERT_TRUE(core::Open());
  core::Close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
