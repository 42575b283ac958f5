// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small minefield drawn only through the gl facade: gradient sky, drifting lines of
// several widths, translucent panels, cells as textured quads from a sheet, an additive
// glow, a spark polyline and a warning sign. 400 x 300.
#include "gl/immediate.h"

namespace gl_sample {

inline constexpr int kWidth = 400;
inline constexpr int kHeight = 300;

void LoadScene();  // makes the scene's textures (the core must be open)
void DrawScene();

// The rectangle (x, y, w, h) as the games draw one, through Begin/End: its corners
// clockwise from (x, y) as one primitive of `mode` (QUADS fills it, LINE_LOOP outlines it).
void Corners(gl::Enum mode, float x, float y, float w, float h);
// The same filled, showing the bound texture's rectangle (u0, v0)-(u1, v1).
void TexturedQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1);

}  // namespace gl_sample
