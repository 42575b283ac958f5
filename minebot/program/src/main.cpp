#include "common/program_icon.h"
#include "core/window_icon.h"
#include "minebot/game.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  return minebot::GameMain();
}
