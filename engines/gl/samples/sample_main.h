// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a facade's sample program does: shows its scene in a window, or with
// --screenshot PATH draws it once headless and saves it instead.
#include <cstdio>
#include <string>

#include "core/app.h"
#include "core/draw.h"

namespace facade_sample {

struct Scene {
  const char* caption;
  int width, height;
  void (*prepare)();  // once the window is open
  void (*draw)();     // one frame
  // Moves the scene on every step_ms, in the window only: the picture is of its start.
  void (*step)() = nullptr;
  int step_ms = 0;
};

inline int Main(int argc, char** argv, const Scene& scene) {
  std::string shot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
  core::SetHeadless(!shot.empty());
  core::SetScreenOptions({scene.width, scene.height});
  core::SetCaption(scene.caption);
  if (!shot.empty()) {
    if (!core::Open()) return 1;
    scene.prepare();
    scene.draw();
    bool ok = core::SaveScreenshotPng(shot);
    core::Close();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", shot.c_str());
    return ok ? 0 : 1;
  }
  if (scene.step) core::AddTimer(scene.step, scene.step_ms);
  return core::Run({.init = scene.prepare, .frame = scene.draw});
}

}  // namespace facade_sample
