// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small minefield drawn only through the gl facade: gradient sky, drifting lines of
// several widths, translucent panels, cells as textured quads from a sheet, an additive
// glow, a spark polyline and a warning sign. 400 x 300.
namespace gl_sample {

inline constexpr int kWidth = 400;
inline constexpr int kHeight = 300;

void LoadScene();  // makes the scene's textures (the core must be open)
void DrawScene();

}  // namespace gl_sample
