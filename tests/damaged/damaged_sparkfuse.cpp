// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of sparkfuse's runtime folder damaged in turn.
#include "damaged.h"
#include "sparkfuse/game.h"

namespace damaged {

const Game kGame{"sparkfuse", [] { return sparkfuse::RunSparkfuse(20261215); },
                 MF_RUN_DIR "/sparkfuse", 800, 600};

INSTANTIATE_TEST_SUITE_P(Sparkfuse, DamagedFile, ::testing::ValuesIn(Cases(kGame)), CaseName());

}  // namespace damaged
