// SPDX-License-Identifier: GPL-3.0-or-later
// The sample scene, drawn headless after a fixed number of steps, must match its saved
// picture pixel for pixel (MF_UPDATE_GOLDEN=1 rewrites it).
#include "core/testing.h"
#include "murga_test.h"
#include "sample_scene.h"

namespace {

TEST(Sample, SceneMatchesItsSavedPicture) {
  core::ClearRecordedMessages();
  core::testing::GameSession game([] { return RunMurgaSample(MURGA_SAMPLE_DATA); });
  ASSERT_TRUE(game.Start());
  game.Advance(20 * 30);
  ASSERT_EQ(MurgaSampleSteps(), 20);
  int w = 0, h = 0;
  auto pixels = game.Capture(&w, &h);
  game.Quit();
  ASSERT_EQ(w, 512);
  ASSERT_EQ(h, 320);
  EXPECT_TRUE(murga_test::MatchesGolden(pixels, w, h, MURGA_TEST_DATA "/sample.png"));
  EXPECT_TRUE(core::RecordedMessages().empty());
}

}  // namespace
