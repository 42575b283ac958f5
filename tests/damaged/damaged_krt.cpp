// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of krt's runtime folder damaged in turn.
#include "damaged.h"
#include "krt/game.h"

namespace damaged {

const Game kGame{"krt", [] { return krt::RunKrt(20261215); }, MF_RUN_DIR "/krt", 800, 600};

INSTANTIATE_TEST_SUITE_P(Krt, DamagedFile, ::testing::ValuesIn(Cases(kGame)), CaseName());

}  // namespace damaged
