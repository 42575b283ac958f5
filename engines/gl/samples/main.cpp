// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the gl facade's sample scene in a window; with --screenshot PATH draws it once
// headless and saves it instead.
#include <cstdio>
#include <string>

#include "core/app.h"
#include "core/draw.h"
#include "scene.h"

int main(int argc, char** argv) {
  std::string shot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
  core::SetHeadless(!shot.empty());
  core::SetScreenOptions({gl_sample::kWidth, gl_sample::kHeight});
  core::SetCaption("gl facade sample");
  if (!shot.empty()) {
    if (!core::Open()) return 1;
    gl_sample::LoadScene();
    gl_sample::DrawScene();
    bool ok = core::SaveScreenshotPng(shot);
    core::Close();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", shot.c_str());
    return ok ? 0 : 1;
  }
  return core::Run({.init = gl_sample::LoadScene, .frame = gl_sample::DrawScene});
}
