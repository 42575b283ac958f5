// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State of the engine layer shared by its source files. One instance per process, like
// the platform core under it.
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "core/core.h"
#include "zengl/zengl_api.h"

namespace zengl {

// Edges kept from the core's consumer until the game clears them.
struct HeldEdges {
  std::array<bool, 3> up{}, click{}, dbl{};  // by button number
  std::bitset<256> pressed, released;        // by PC scan code
};

struct State {
  zglTProc load = nullptr, draw = nullptr, exit = nullptr;
  zglTActivateProc activate = nullptr;
  std::vector<core::TimerId> timers;  // the game's timers of this run
  bool autopause = true;
  bool clip = false;
  bool focused = true;
  zglPCamera2D camera = nullptr;
  core::ConsumerId consumer = 0;
  HeldEdges edges;
  std::string read_text;  // what key_EndReadText last handed out, code page 1251
};
State& S();

// Brings the core's view up to date with the game's camera record.
void ApplyCamera();
// False when ZGL_CLIP_INVISIBLE is on and the rectangle, turned by `angle` about its
// centre, lies wholly outside the window.
bool WorthDrawing(float x, float y, float w, float h, float angle);

// Takes the core's new edges into the held ones.
void CollectInput();

core::TextureId TextureOf(const zglTTexture* tex);

}  // namespace zengl
