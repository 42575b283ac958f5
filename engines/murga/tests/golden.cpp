#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "core/core.h"
#include "murga_test.h"

namespace murga_test {

::testing::AssertionResult MatchesGolden(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const std::filesystem::path& golden) {
  const char* update = std::getenv("MF_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!core::SavePixelsPng(golden, width, height, pixels))
      return ::testing::AssertionFailure() << "cannot write " << golden;
    return ::testing::AssertionSuccess() << "rewrote " << golden;
  }
  SDL_Surface* saved = IMG_Load(golden.c_str());
  if (!saved)
    return ::testing::AssertionFailure() << golden << " is missing: run with MF_UPDATE_GOLDEN=1";
  SDL_Surface* argb = core::ConvertToArgb(saved);
  SDL_FreeSurface(saved);
  if (argb->w != width || argb->h != height) {
    SDL_FreeSurface(argb);
    return ::testing::AssertionFailure() << golden << " has another size";
  }
  int differ = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < width; ++x)
      if (row[x] != pixels[static_cast<std::size_t>(y) * width + x] && differ++ == 0)
        first_x = x, first_y = y;
  }
  SDL_FreeSurface(argb);
  if (!differ) return ::testing::AssertionSuccess();
  auto actual = std::filesystem::temp_directory_path() / (golden.stem().string() + "_actual.png");
  core::SavePixelsPng(actual, width, height, pixels);
  return ::testing::AssertionFailure()
         << differ << " pixels differ from " << golden << " (first at " << first_x << ", "
         << first_y << "); this run's picture: " << actual
         << "; if the change is intended, rerun with MF_UPDATE_GOLDEN=1";
}

}  // namespace murga_test
