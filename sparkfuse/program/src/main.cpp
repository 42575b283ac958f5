#include "common/program_icon.h"
#include "core/window_icon.h"
#include "sparkfuse/game.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  return sparkfuse::GameMain();
}
