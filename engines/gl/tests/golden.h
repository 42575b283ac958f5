#pragma once
// Compares a headless picture with the one kept beside the tests, pixel for pixel (the
// software renderer draws byte-identically from run to run). MF_UPDATE_GOLDEN=1
// rewrites the kept picture instead.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/draw.h"
#include "core/texture.h"

namespace layer_test {

inline ::testing::AssertionResult MatchesGolden(const std::filesystem::path& golden, int w, int h,
                                                const std::vector<std::uint32_t>& pixels) {
  const char* update = std::getenv("MF_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!core::SavePixelsPng(golden, w, h, pixels))
      return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "rewrote " << golden;
  }
  SDL_Surface* saved = IMG_Load(golden.c_str());
  if (!saved)
    return ::testing::AssertionFailure() << golden << " is missing: run with MF_UPDATE_GOLDEN=1";
  SDL_Surface* argb = core::ConvertToArgb(saved);
  SDL_FreeSurface(saved);
  if (argb->w != w || argb->h != h) {
    SDL_FreeSurface(argb);
    return ::testing::AssertionFailure() << golden << " has another size";
  }
  int differ = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < w; ++x)
      if (row[x] != pixels[static_cast<std::size_t>(y) * w + x] && differ++ == 0)
        first_x = x, first_y = y;
  }
  SDL_FreeSurface(argb);
  if (!differ) return ::testing::AssertionSuccess();
  auto actual = std::filesystem::temp_directory_path() / golden.filename();
  core::SavePixelsPng(actual, w, h, pixels);
  return ::testing::AssertionFailure()
         << differ << " pixels differ from " << golden << " (first at " << first_x << ", "
         << first_y << "); this run's picture: " << actual
         << "; if the change is intended, rerun with MF_UPDATE_GOLDEN=1";
}

}  // namespace layer_test
