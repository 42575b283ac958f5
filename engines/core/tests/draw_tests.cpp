// SPDX-License-Identifier: GPL-3.0-or-later
// Textures and drawing on the headless software renderer, checked pixel by pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/testing.h"
#include "test_util.h"

namespace {

using core::Color;
using core_test::CoreTest;
using core_test::MakeTexture;
using core_test::Near;
namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST_F(CoreTest, SpriteWithOpacityRotationAndTintLandsWhereExpected) {
  // 40 x 20: left half white, right half mid grey.
  auto tex = MakeTexture(40, 20, [](int x, int) { return x < 20 ? kWhite : 0xFF808080; });
  core::SetClearColor(0x000040);
  core::Clear();
  // Turned 90 degrees clockwise about its centre (120, 60): now 20 wide and 40 high,
  // the white half on top. Tinted orange at opacity 128 over dark blue.
  core::DrawSprite(tex, 100, 50, 40, 20, {.angle = 90, .color = Color::Rgb(0xFF8000, 128)});
  EXPECT_TRUE(Near(Pixel(120, 48), 0x7F4020));  // upper (white) half: orange blended
  EXPECT_TRUE(Near(Pixel(120, 72), 0x402020));  // lower (grey) half: darker orange
  EXPECT_TRUE(Near(Pixel(103, 60), 0x000040));  // inside the unturned rectangle only
  EXPECT_TRUE(Near(Pixel(120, 38), 0x000040));  // just above the turned one
  // Unturned and opaque: exactly its rectangle.
  core::DrawSprite(tex, 200, 100, 40, 20);
  ExpectColours(
      {{200, 100, 0xFFFFFF}, {239, 119, 0x808080}, {240, 119, 0x000040}, {199, 100, 0x000040}});
}

TEST_F(CoreTest, FramesOfASheetAreNumberedRowByRowFromZero) {
  // 4 x 2 frames of 8 x 8, frame n has red = n * 30.
  auto tex = MakeTexture(32, 16, [](int x, int y) {
    int frame = (y / 8) * 4 + x / 8;
    return 0xFF000000u | static_cast<std::uint32_t>(frame * 30) << 16;
  });
  core::SetFrameSize(tex, 8, 8);
  EXPECT_EQ(core::FrameColumns(tex), 4);
  EXPECT_EQ(core::FrameRows(tex), 2);
  for (int f = 0; f < 8; ++f) {
    core::DrawSprite(tex, f * 20.0f, 0, 16, 16, {.frame = f});
    EXPECT_EQ(core_test::Red(Pixel(f * 20 + 8, 8)), f * 30) << "frame " << f;
  }
  core::DrawSprite(tex, 0, 100, 16, 16, {.frame = 8});  // past the sheet: nothing
  EXPECT_EQ(Pixel(8, 108) & 0xFFFFFF, 0u);
  core::SetFrameGrid(tex, 2, 1);  // now two frames of 16 x 16
  core::DrawSprite(tex, 0, 150, 16, 16, {.frame = 1});
  EXPECT_EQ(core_test::Red(Pixel(4, 154)), 2 * 30);
}

TEST_F(CoreTest, ColourKeyAndMaskBecomeAlpha) {
  // At the surface level: exact alpha values.
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(pic->pixels);
  px[0] = 0xFFFF00FF, px[1] = 0xFF00FF00, px[2] = 0xFFFF00FF, px[3] = 0x80FFFFFF;
  core::ApplyColourKey(pic, 0xFF00FF);
  EXPECT_EQ(px[0], 0x00FF00FFu);  // colour kept, alpha gone
  EXPECT_EQ(px[1], 0xFF00FF00u);
  EXPECT_EQ(px[3] >> 24, 0x80u);
  // A 2 x 1 greyscale mask stretched over 4 pixels: black, white.
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 24, SDL_PIXELFORMAT_RGB24);
  auto* m = static_cast<std::uint8_t*>(mask->pixels);
  for (int i = 0; i < 3; ++i) m[i] = 0, m[3 + i] = 255;
  px[0] = px[1] = px[2] = 0xFF123456;
  px[3] = 0x80123456;
  core::ApplyMask(pic, mask);
  EXPECT_EQ(px[0] >> 24, 0u);
  EXPECT_EQ(px[1] >> 24, 0u);
  EXPECT_EQ(px[2] >> 24, 255u);
  EXPECT_EQ(px[3] >> 24, 0x80u);  // the mask multiplies the picture's own alpha
  EXPECT_EQ(px[2] & 0xFFFFFF, 0x123456u);
  SDL_FreeSurface(mask);
  SDL_FreeSurface(pic);

  // From files, as the games load them: a BMP with a key colour, a JPG-like picture
  // with a grey mask.
  core::testing::RunDir dir;
  ASSERT_TRUE(dir.ok());
  SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(keyed, nullptr, SDL_MapRGB(keyed->format, 255, 0, 255));
  SDL_Rect inner{2, 2, 4, 4};
  SDL_FillRect(keyed, &inner, SDL_MapRGB(keyed->format, 255, 255, 0));
  ASSERT_EQ(SDL_SaveBMP(keyed, "Keyed.bmp"), 0);
  SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(grey, nullptr, SDL_MapRGB(grey->format, 128, 128, 128));
  ASSERT_EQ(IMG_SavePNG(grey, "half_m.png"), 0);
  SDL_FreeSurface(grey);
  SDL_FreeSurface(keyed);

  core::SetClearColor(0x00FF00);
  core::Clear();
  // Windows-style path, other letter case: resolved like the games' paths.
  auto k = core::LoadTexture("KEYED.BMP", {.colour_key = 0xFF00FF});
  ASSERT_NE(k, 0u);
  core::DrawSprite(k, 0, 0, 8, 8);
  ExpectColours({{0, 0, 0x00FF00}, {3, 3, 0xFFFF00}});  // the key colour keyed away
  auto masked = core::LoadTexture("Keyed.bmp", {.mask_path = "half_m.png"});
  core::DrawSprite(masked, 20, 0, 8, 8);
  EXPECT_TRUE(Near(Pixel(20, 0), 0x7F7F80));  // magenta half over green
  // A missing mask leaves the picture opaque rather than failing.
  auto unmasked = core::LoadTexture("Keyed.bmp", {.mask_path = "none.png"});
  ASSERT_NE(unmasked, 0u);
  core::DrawSprite(unmasked, 40, 0, 8, 8);
  EXPECT_EQ(Pixel(40, 0) & 0xFFFFFF, 0xFF00FFu);
}

TEST_F(CoreTest, MissingOrBrokenFilesGiveNullTexturesAndNoCrash) {
  core::testing::RunDir dir;
  std::ofstream("empty.png").close();
  std::ofstream("garbage.png") << "this is not a picture at all";
  {
    // A real PNG cut in half.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    IMG_SavePNG(s, "whole.png");
    SDL_FreeSurface(s);
    auto size = fs::file_size("whole.png");
    fs::resize_file("whole.png", size / 2);
  }
  for (const char* name : {"missing.png", "empty.png", "garbage.png", "whole.png", "data\\x.jpg"}) {
    core::TextureId id = 1234;
    EXPECT_NO_THROW(id = core::LoadTexture(name));
    EXPECT_EQ(id, 0u) << name;
  }
  // The null texture is safe everywhere.
  core::DrawSprite(0, 0, 0, 10, 10);
  core::DrawTiled(0, 0, 0, 10, 10, 3, 3);
  core::SetFrameSize(0, 8, 8);
  core::FreeTexture(0);
  EXPECT_EQ(core::TextureWidth(0), 0);
  EXPECT_EQ(core::LoadFontFiles("missing.ofi", "missing.png"), 0u);
  core::DrawText(0, 0, 0, "abc");
  EXPECT_EQ(core::TextWidth(0, "abc"), 0);
}

TEST_F(CoreTest, ShapesBlendingTransformsAndCamera) {
  // Outline: edges only, inside the rectangle.
  core::OutlineRect(10, 10, 20, 10, Color::Rgb(0xFF0000), 2);
  ExpectColours(
      {{10, 10, 0xFF0000}, {29, 19, 0xFF0000}, {11, 11, 0xFF0000}, {12, 12, 0}, {30, 10, 0}});
  // A horizontal line lights both its end pixels and is `width` rows thick.
  core::DrawLine(50, 50, 60, 50, Color::Rgb(0x00FF00), 3);
  ExpectColours({{50, 50, 0x00FF00},
                 {60, 50, 0x00FF00},
                 {55, 49, 0x00FF00},
                 {55, 51, 0x00FF00},
                 {61, 50, 0},
                 {55, 53, 0}});
  // A diagonal line covers its middle.
  core::DrawLine(100, 100, 140, 140, Color::Rgb(0xFFFFFF), 2);
  ExpectColours({{120, 120, 0xFFFFFF}, {120, 130, 0}});

  // Additive: red + green = yellow; alpha blending: half over.
  core::FillRect(200, 10, 20, 20, Color::Rgb(0xFF0000));
  core::SetBlend(core::Blend::kAdd);
  core::FillRect(200, 10, 20, 20, Color::Rgb(0x00FF00));
  core::SetBlend(core::Blend::kAlpha);
  EXPECT_EQ(Pixel(210, 20) & 0xFFFFFF, 0xFFFF00u);
  core::FillRect(200, 10, 10, 20, Color::Rgb(0x0000FF, 128));
  EXPECT_TRUE(Near(Pixel(205, 20), 0x7F7F80));

  // Transform stack: translate nests, pop restores.
  core::PushTransform();
  core::Translate(100, 150);
  core::PushTransform();
  core::Translate(10, 5);
  core::FillRect(0, 0, 4, 4, Color::Rgb(0x0000FF));
  core::PopTransform();
  core::FillRect(0, 0, 4, 4, Color::Rgb(0xFF00FF));
  core::PopTransform();
  core::FillRect(0, 200, 4, 4, Color::Rgb(0x00FFFF));
  ExpectColours({{111, 156, 0x0000FF}, {101, 151, 0xFF00FF}, {1, 201, 0x00FFFF}});
  // Rotation in the stack: a 10 x 2 bar turned 90 degrees about the origin points down.
  core::PushTransform();
  core::Translate(300, 100);
  core::Rotate(90);
  core::FillRect(0, -1, 10, 2, Color::Rgb(0xFFFF00));
  core::PopTransform();
  ExpectColours({{300, 105, 0xFFFF00}, {305, 100, 0}});

  // Camera: the world point (1000, 500) at the top-left; switched off for overlays.
  core::SetCamera({.x = 1000, .y = 500, .enabled = true});
  core::FillRect(1010, 520, 5, 5, Color::Rgb(0x808080));
  core::Camera cam = core::GetCamera();
  cam.enabled = false;
  core::SetCamera(cam);
  core::FillRect(20, 40, 2, 2, Color::Rgb(0x404040));
  ExpectColours({{12, 22, 0x808080}, {20, 40, 0x404040}});
  float x, y;
  cam.enabled = true;
  core::SetCamera(cam);
  core::TransformPoint(1010, 520, &x, &y);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 20);
}

TEST_F(CoreTest, TexturedQuadsWithFreeCoordinatesAndTheCurrentColour) {
  auto tex = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; },
                         {.smooth = false});
  // The current colour is state that the immediate-mode layers read and pass on.
  core::SetColor(Color::Rgb(0xFFFFFF, 255));
  EXPECT_EQ(core::CurrentColor(), Color::Rgb(0xFFFFFF));
  Color c = core::CurrentColor();
  // Left half of the texture (red) over a free quad; then mirrored right-to-left.
  core::DrawQuad(
      tex, {{10, 10, 0, 0, c}, {50, 10, 0.5f, 0, c}, {50, 30, 0.5f, 1, c}, {10, 30, 0, 1, c}});
  EXPECT_EQ(Pixel(30, 20) & 0xFFFFFF, 0xFF0000u);
  core::DrawQuad(tex,
                 {{60, 10, 1, 0, c}, {100, 10, 0, 0, c}, {100, 30, 0, 1, c}, {60, 30, 1, 1, c}});
  ExpectColours({{62, 20, 0x0000FF}, {98, 20, 0xFF0000}});
  // An untextured quad in a vertex colour.
  Color g = Color::Rgb(0x00FF00);
  core::DrawQuad(0,
                 {{110, 10, 0, 0, g}, {130, 12, 0, 0, g}, {128, 30, 0, 0, g}, {112, 28, 0, 0, g}});
  EXPECT_EQ(Pixel(120, 20) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(CoreTest, ScreenChangesKeepTexturesAndScreenshotsRoundTrip) {
  auto tex = MakeTexture(4, 4, [](int, int) { return 0xFF20C040u; });
  core::SetScreenOptions({400, 300});
  core::Clear();
  ASSERT_TRUE(core::TextureExists(tex));
  core::DrawSprite(tex, 390, 290, 10, 10);
  int w = 0, h = 0;
  auto pixels = core::ReadPixels(&w, &h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(Pixel(395, 295) & 0xFFFFFF, 0x20C040u);
  core::testing::RunDir dir;
  ASSERT_TRUE(core::SaveScreenshotPng("shot.png"));
  SDL_Surface* back = IMG_Load("shot.png");
  ASSERT_NE(back, nullptr);
  SDL_Surface* argb = core::ConvertToArgb(back);
  EXPECT_EQ(argb->w, 400);
  EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[295 * 400 + 395], pixels[295 * 400 + 395]);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(back);
  EXPECT_EQ(core::DesktopSize().width, 1024);
}

}  // namespace
