// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options file as the game reads it back at its next start.
#include <gtest/gtest.h>

#include <string>

#include "common/ini.h"
#include "minebot/files.h"

namespace minebot::testing {

inline void ExpectOptionsOnDisk(const std::string& playerName, bool soundOn, bool fullScreen) {
  common::IniDocument ini;
  const Options o = ReadOptions(ini);
  EXPECT_EQ(o.playerName, playerName);
  EXPECT_EQ(o.soundOn, soundOn);
  EXPECT_EQ(o.fullScreen, fullScreen);
}

}  // namespace minebot::testing
