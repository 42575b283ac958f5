// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small program on the engine library, opened by name from the working directory: it
// draws with every drawing call of the layer. Returns 0 after the loop, 1 when the
// library could not be loaded.
int ZenGLSampleMain();
// Update ticks the sample has run (for tests).
int ZenGLSampleTicks();
