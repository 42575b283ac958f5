// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of loco_z47's runtime folder damaged in turn.
#include "damaged.h"
#include "loco_z47/frame.h"

namespace damaged {

const Game kGame{"loco_z47", [] { return loco_z47::RunLoco(20261215); }, MF_RUN_DIR "/loco_z47",
                 640, 480};

INSTANTIATE_TEST_SUITE_P(LocoZ47, DamagedFile, ::testing::ValuesIn(Cases(kGame)), CaseName());

}  // namespace damaged
