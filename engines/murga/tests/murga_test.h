// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the Murga layer's tests (on top of the core's test helpers).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "murga/murga.h"
#include "test_util.h"

namespace murga_test {

// The core open headless at 320 x 240 with the layer's drawing state at its defaults.
class MurgaTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    core_test::CoreTest::SetUp();
    gl_TexDisable();
    gl_SetBlend(1);
    gl_SetColor(0xFFFFFF, 255);
    tex_Params(1, 0);
  }
};

// Compares the frame's pixels with a saved picture; MF_UPDATE_GOLDEN=1 rewrites it.
::testing::AssertionResult MatchesGolden(const std::vector<std::uint32_t>& pixels, int width,
                                         int height, const std::filesystem::path& golden);

}  // namespace murga_test
