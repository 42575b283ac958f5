// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the add-ons' sample scene in a window, moving; with --screenshot PATH draws its
// kept picture headless and saves it instead.
#include <cstdio>
#include <string>

#include "core/app.h"
#include "core/draw.h"
#include "scene.h"

int main(int argc, char** argv) {
  std::string shot = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
  core::SetHeadless(!shot.empty());
  core::SetScreenOptions({qel_sample::kWidth, qel_sample::kHeight});
  core::SetCaption("Qel add-ons sample");
  if (!shot.empty()) {
    if (!core::Open()) return 1;
    qel_sample::PrepareScene();
    qel_sample::DrawScene();
    bool ok = core::SaveScreenshotPng(shot);
    core::Close();
    if (!ok) std::fprintf(stderr, "cannot write %s\n", shot.c_str());
    return ok ? 0 : 1;
  }
  core::AddTimer(qel_sample::StepScene, 11);
  return core::Run({.init = qel_sample::PrepareScene, .frame = qel_sample::DrawScene});
}
