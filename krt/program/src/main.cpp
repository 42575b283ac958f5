/*
 * Sets the window icon, then returns GameMain's result as exit code.
 */
#include "common/program_icon.h"
#include "core/window_icon.h"
#include "krt/krt_game.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  return krt::GameMain();
}
