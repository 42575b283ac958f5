// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of minebot's runtime folder damaged in turn.
#include "damaged.h"
#include "minebot/game.h"

namespace damaged {

const Game kGame{"minebot", minebot::GameMain, MF_RUN_DIR "/minebot", minebot::W, minebot::H};

INSTANTIATE_TEST_SUITE_P(Minebot, DamagedFile, ::testing::ValuesIn(Cases(kGame)), CaseName());

}  // namespace damaged
