// SPDX-License-Identifier: GPL-3.0-or-later
// murga_sample [DATA_DIR]: the sample scene in a window; Escape ends it.
#include "sample_scene.h"

int main(int argc, char** argv) {
  return RunMurgaSample(argc > 1 ? argv[1] : MURGA_SAMPLE_DATA);
}
