#include "common/program_icon.h"
#include "core/window_icon.h"
#include "loco_z47/frame.h"

int main() {
  core::SetWindowIcon(common::ProgramIcon());
  return loco::GameMain();
}
