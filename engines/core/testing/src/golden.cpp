// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/golden.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "core/draw.h"
#include "core/texture.h"

namespace core::testing {
namespace {

// Compares a frame with a kept PNG and gives the outcome as text, where an empty string means a
// match. Both entry points end in CompareWithGolden: the one for files first decodes its PNG into
// the same unpadded ARGB form a frame has. On a mismatch this run's picture is saved to the
// temporary folder and the message tells where. In update mode nothing is compared and the kept
// picture is overwritten.
bool UpdateRequested() {
  const char* update = std::getenv("MF_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// The picture as ARGB8888 rows without padding; false when it cannot be read.
bool LoadArgb(const std::filesystem::path& png, int* w, int* h, std::vector<std::uint32_t>* out) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return false;
  SDL_Surface* argb = core::ConvertToArgb(loaded);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  *w = argb->w;
  *h = argb->h;
  out->resize(static_cast<std::size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y) {
    // A row starts pitch bytes after the one before, and pitch may exceed 4 * w, so the rows are
    // copied one at a time.
    auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                       y * argb->pitch);
    std::copy(row, row + argb->w, out->begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
  }
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace

std::string CompareWithGolden(const std::filesystem::path& golden, int w, int h,
                              const std::vector<std::uint32_t>& pixels) {
  if (UpdateRequested())
    return core::SavePixelsPng(golden, w, h, pixels) ? "" : "cannot write " + golden.string();
  int gw = 0, gh = 0;
  std::vector<std::uint32_t> want;
  if (!LoadArgb(golden, &gw, &gh, &want))
    return golden.string() + " is missing: run with MF_UPDATE_GOLDEN=1";
  std::filesystem::path actual =
      std::filesystem::temp_directory_path() / (golden.stem().string() + "_actual.png");
  // The sizes must agree before the loop below, which uses one index for both pictures.
  if (gw != w || gh != h) {
    core::SavePixelsPng(actual, w, h, pixels);
    return golden.string() + " is " + std::to_string(gw) + " x " + std::to_string(gh) +
           ", this run drew " + std::to_string(w) + " x " + std::to_string(h) + " (" +
           actual.string() + ")";
  }
  int differ = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * w + x;
      // The short circuit leaves differ alone on equal pixels, and the post-increment yields 0
      // just once, so first_x and first_y keep the first mismatch in reading order.
      if (want[i] != pixels[i] && differ++ == 0) first_x = x, first_y = y;
    }
  if (!differ) return "";
  core::SavePixelsPng(actual, w, h, pixels);
  return std::to_string(differ) + " pixels differ from " + golden.string() + " (first at " +
         std::to_string(first_x) + ", " + std::to_string(first_y) + "); this run's picture: " +
         actual.string() + "; if the change is intended, rerun with MF_UPDATE_GOLDEN=1";
}

std::string CompareFileWithGolden(const std::filesystem::path& golden,
                                  const std::filesystem::path& actual_png) {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  if (!LoadArgb(actual_png, &w, &h, &pixels)) return "cannot read " + actual_png.string();
  return CompareWithGolden(golden, w, h, pixels);
}

}  // namespace core::testing
