// The sample program, run from its runtime folder as a separate process (it loads the
// library by name), compared pixel for pixel with its saved screenshot.
//   MF_UPDATE_GOLDEN=1 zetra_tests --gtest_filter='Sample*'   rewrites the picture.
#include <SDL2/SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "zetra_test.h"

namespace {

namespace fs = std::filesystem;

// Runs the sample headless in `folder` with DISPLAY unset; its exit status and what it
// wrote on stderr.
int RunSample(const fs::path& folder, const fs::path& shot, std::string* err) {
  fs::path log = fs::temp_directory_path() / "zetra_sample_stderr.txt";
  std::string command = "cd '" + folder.string() +
                        "' && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                        "./zetra_sample --screenshot '" +
                        shot.string() + "' 2> '" + log.string() + "'";
  int status = std::system(command.c_str());
  if (err) {
    err->clear();
    if (FILE* f = std::fopen(log.c_str(), "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, f)) *err += buf;
      std::fclose(f);
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Sample, ScreenshotMatchesItsSavedPicture) {
  core::testing::RunDir scratch;
  const fs::path shot = scratch.path() / "sample.png";
  std::string err;
  ASSERT_EQ(RunSample(ZETRA_SAMPLE_RUN, shot, &err), 0) << err;
  const fs::path golden = fs::path(ZETRA_TEST_DATA) / "sample.png";
  const char* update = std::getenv("MF_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "rewrote " << golden;
  }
  auto load = [](const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.c_str());
    SDL_Surface* argb = s ? core::ConvertToArgb(s) : nullptr;
    if (s) SDL_FreeSurface(s);
    return argb;
  };
  SDL_Surface* want = load(golden);
  SDL_Surface* got = load(shot);
  ASSERT_NE(want, nullptr) << golden << " is missing: run with MF_UPDATE_GOLDEN=1";
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->w, want->w);
  ASSERT_EQ(got->h, want->h);
  int differ = 0;
  for (int y = 0; y < got->h; ++y) {
    auto row = [y](SDL_Surface* s) {
      return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                    y * s->pitch);
    };
    for (int x = 0; x < got->w; ++x) differ += row(got)[x] != row(want)[x];
  }
  SDL_FreeSurface(want);
  SDL_FreeSurface(got);
  if (differ) {
    fs::path keep = fs::temp_directory_path() / "zetra_sample_actual.png";
    fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    FAIL() << differ << " pixels differ from " << golden << "; this run's picture: " << keep
           << "; if the change is intended, rerun with MF_UPDATE_GOLDEN=1";
  }
}

TEST(Sample, WithoutTheLibraryItReportsAndEnds) {
  core::testing::RunDir bare;
  fs::copy_file(fs::path(ZETRA_SAMPLE_RUN) / "zetra_sample", bare.path() / "zetra_sample");
  std::string err;
  EXPECT_NE(RunSample(bare.path(), bare.path() / "x.png", &err), 0);
  EXPECT_NE(err.find("Error while loading ZETRA Engine"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(bare.path() / "x.png"));
}

}  // namespace
