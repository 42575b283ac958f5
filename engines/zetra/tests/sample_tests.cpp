// SPDX-License-Identifier: GPL-3.0-or-later
// The sample program, run from its runtime folder as a separate process (it loads the
// library by name), compared pixel for pixel with its saved screenshot.
//   MF_UPDATE_GOLDEN=1 zetra_tests --gtest_filter='Sample*'   rewrites the picture.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/golden.h"
#include "zetra_test.h"

namespace {

namespace fs = std::filesystem;

// Runs the sample headless in `folder` with DISPLAY unset; its exit status and what it
// wrote on stderr (kept beside `shot`, in the test's scratch folder).
int RunSample(const fs::path& folder, const fs::path& shot, std::string* err) {
  fs::path log = shot.parent_path() / "stderr.txt";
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
  EXPECT_EQ(core::testing::CompareFileWithGolden(fs::path(ZETRA_TEST_DATA) / "sample.png", shot),
            "");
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
