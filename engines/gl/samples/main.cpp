// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the gl facade's sample scene in a window; with --screenshot PATH draws it once
// headless and saves it instead.
#include "sample_main.h"
#include "scene.h"

int main(int argc, char** argv) {
  using namespace gl_sample;
  return facade_sample::Main(argc, argv,
                             {"gl facade sample", kWidth, kHeight, LoadScene, DrawScene});
}
