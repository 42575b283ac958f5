// SPDX-License-Identifier: GPL-3.0-or-later
// Textures from the archive: the tests' own pictures, failures, and filtering flags.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/files.h"
#include "core/testing.h"
#include "murga/archive.h"
#include "murga_test.h"

namespace {

namespace fs = std::filesystem;
using murga_test::MurgaTest;

using Textures = MurgaTest;

// Loads each picture from the archive and compares its size with the same file decoded straight
// from the folder by SDL_image, so the expected sizes follow the pictures.
TEST_F(Textures, ThePicturesLoadFromTheArchiveAtTheirSizes) {
  pack_SetPassword(MURGA_TEST_PACK_PASSWORD);
  const struct {
    const char* name;
    int flag;
  } pictures[] = {{"glyphs.bmp", 0}, {"tile.png", 1}, {"tile.png", 0}, {"spark.tga", 0}};
  for (const auto& p : pictures) {
    TTexture tex = 123;
    ASSERT_TRUE(tex_Load(MURGA_TEST_PACK, p.name, tex, p.flag)) << p.name;
    ASSERT_NE(tex, 0u) << p.name;
    SDL_Surface* file = IMG_Load((fs::path(MURGA_TEST_PACK_DIR) / p.name).c_str());
    ASSERT_NE(file, nullptr) << p.name;
    TTexSize size = tex_GetSize(tex);
    EXPECT_EQ(size.width, file->w) << p.name;
    EXPECT_EQ(size.height, file->h) << p.name;
    SDL_FreeSurface(file);
  }
}

// A font picture is a 32-bit bitmap whose alpha keeps the glyphs apart: drawn 1:1
// over red, its clear pixels must leave the red and its glyph pixels must cover it.
TEST_F(Textures, AGlyphBitmapKeepsItsAlpha) {
  pack_SetPassword(MURGA_TEST_PACK_PASSWORD);
  TTexture font = 0;
  ASSERT_TRUE(tex_Load(MURGA_TEST_PACK, "glyphs.bmp", font, 0));
  SDL_Surface* file = IMG_Load(MURGA_TEST_PACK_DIR "/glyphs.bmp");
  ASSERT_NE(file, nullptr);
  SDL_Surface* argb = core::ConvertToArgb(file);
  SDL_FreeSurface(file);
  const int width = argb->w, height = argb->h;
  int clear_x = -1, clear_y = -1, solid_x = -1, solid_y = -1;
  // The search stops at 320 x 240 because the picture is drawn 1:1 from the window's top-left
  // corner, so a pixel found here can be read back at the same coordinates.
  for (int y = 0; y < std::min(height, 240); ++y)
    for (int x = 0; x < std::min(width, 320); ++x) {
      // The pitch is in bytes and may include padding, hence the division by 4 to step through
      // rows of 32-bit pixels.
      auto p = static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
      if (p >> 24 == 0 && clear_x < 0) clear_x = x, clear_y = y;
      // Only an opaque white pixel will do: drawn with the white current colour from SetUp it must
      // come out white again.
      if (p >> 24 == 255 && (p & 0xFFFFFF) == 0xFFFFFF && solid_x < 0) solid_x = x, solid_y = y;
    }
  SDL_FreeSurface(argb);
  ASSERT_GE(clear_x, 0) << "no clear pixel: the picture lost its alpha";
  ASSERT_GE(solid_x, 0);
  core::SetClearColor(0xFF0000);
  gl_ClearScreen(1, 0, 0);
  gl_TexEnable(font);
  gl_RenderTex(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
  EXPECT_TRUE(core_test::Near(Pixel(clear_x, clear_y), 0xFF0000));
  EXPECT_TRUE(core_test::Near(Pixel(solid_x, solid_y), 0xFFFFFF));
}

TEST_F(Textures, FailuresGiveANullTextureThatDrawsNothing) {
  core::testing::RunDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<std::uint32_t> green(4 * 3, 0xFF00FF00u);
  ASSERT_TRUE(core::SavePixelsPng("ok.png", 4, 3, green));
  std::string archive;
  // bad.png holds plain text, so with the right password only its decoding can fail; ok.png shows
  // later that the same archive does load.
  ASSERT_TRUE(murga::BuildArchive(
      {{"bad.png", "not a picture"}, {"ok.png", *common::ReadFile("ok.png")}}, "pw", &archive));
  fs::create_directory("data");
  ASSERT_TRUE(common::WriteFileAtomic("data/pack.mpx", archive));
  const struct {
    const char* what;
    const char* archive;
    const char* name;
    const char* password;
  } cases[] = {
      {"wrong password", "data/pack.mpx", "bad.png", "wrong"},
      {"missing entry", "data/pack.mpx", "flag.png", "pw"},
      {"missing archive", "data/none.mpx", "bad.png", "pw"},
      {"picture that does not decode", "data/pack.mpx", "bad.png", "pw"},
  };
  for (const auto& c : cases) {
    pack_SetPassword(c.password);
    // Starts at a non-zero value so that the check for 0 proves the failed load itself clears the
    // handle.
    TTexture tex = 77;
    EXPECT_FALSE(tex_Load(c.archive, c.name, tex, 1)) << c.what;
    EXPECT_EQ(tex, 0u) << c.what;
  }
  // Archive and entry names are matched whatever their case and separators.
  pack_SetPassword("pw");
  TTexture ok = 0;
  ASSERT_TRUE(tex_Load("DATA\\Pack.MPX", "OK.png", ok, 0));
  // The sides differ, 4 and 3, so a swapped width and height would show.
  EXPECT_EQ(tex_GetSize(ok).width, 4);
  EXPECT_EQ(tex_GetSize(ok).height, 3);
  TTexSize none = tex_GetSize(0);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  // A failed texture, once enabled, draws nothing at all (no white box in its place).
  gl_TexEnable(0);
  // The current colour is white and all three shapes cover the window's centre, so one drawn by
  // mistake would turn the pixel read below white. After gl_TexDisable the same calls draw plain
  // shapes; enabling handle 0 has to stay a different state.
  gl_RenderTex(0, 0, 320, 240, 0);
  gl_RenderSprite(0, 0, 320, 240, 2, 2, 0, 0);
  gl_RenderQuad({{0, 0, 0, 0}, {320, 0, 1, 0}, {320, 240, 1, 1}, {0, 240, 0, 1}});
  EXPECT_EQ(Pixel(160, 120) & 0xFFFFFF, 0u);
}

TEST_F(Textures, FlagOneSmoothsOnlyWhenTheParametersAllowIt) {
  pack_SetPassword(MURGA_TEST_PACK_PASSWORD);
  const struct {
    int params, flag;
    SDL_ScaleMode expected;
  } cases[] = {{1, 1, SDL_ScaleModeLinear},
               {1, 0, SDL_ScaleModeNearest},
               {0, 1, SDL_ScaleModeNearest},
               {0, 0, SDL_ScaleModeNearest}};
  for (const auto& c : cases) {
    // The parameters are set before the load they should affect. The last case leaves the first
    // one at 0; SetUp puts it back to 1 for the next test.
    tex_Params(c.params, 0);
    TTexture tex = 0;
    ASSERT_TRUE(tex_Load(MURGA_TEST_PACK, "tile.png", tex, c.flag));
    SDL_ScaleMode mode{};
    ASSERT_EQ(SDL_GetTextureScaleMode(core::SdlTexture(tex), &mode), 0);
    EXPECT_EQ(mode, c.expected) << "tex_Params(" << c.params << ", 0), flag " << c.flag;
  }
}

}  // namespace
