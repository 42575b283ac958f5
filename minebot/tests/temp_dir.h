#pragma once
// A private working directory per test: the game names its files relative to it.
#include "common/scratch_dir.h"

namespace minebot::testing {

using InTempDir = common::testing::InScratchDir;

}  // namespace minebot::testing
