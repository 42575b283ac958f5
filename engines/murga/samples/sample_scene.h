// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small scene on the Murga engine that uses every drawing call: pictures and sheet
// frames from a password-protected archive, tints, additive particles, lines,
// rectangles and text made of textured quads.
#include <string>

// Runs the sample in an 512 x 320 window until Escape is released or the window is
// closed. `data_dir` holds "sample.mpx" and "font.nfa". Returns murga_Run's result.
int RunMurgaSample(const std::string& data_dir);

// Update steps the sample has run (its animation is a function of them).
int MurgaSampleSteps();
