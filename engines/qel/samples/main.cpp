// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the add-ons' sample scene in a window, moving; with --screenshot PATH draws its
// kept picture headless and saves it instead.
#include "sample_main.h"
#include "scene.h"

int main(int argc, char** argv) {
  using namespace qel_sample;
  return facade_sample::Main(
      argc, argv, {"Qel add-ons sample", kWidth, kHeight, PrepareScene, DrawScene, StepScene, 11});
}
