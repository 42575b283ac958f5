// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A night field drawn with every add-on call: backdrop, drifting clouds, cells with
// digits and covers placed through the matrix stack, a falling tile, a growing pickup,
// bursts in the field scrolled by the camera, coloured firework bursts, a tinted flare
// and the pointer. 400 x 300.
namespace qel_sample {

inline constexpr int kWidth = 400;
inline constexpr int kHeight = 300;

void LoadScene();  // textures, sky and bursts (the core must be open)
void StepScene();  // one update: sky and bursts move
void DrawScene();
// Loads, then runs the updates that bring the scene to its kept picture.
void PrepareScene();

}  // namespace qel_sample
