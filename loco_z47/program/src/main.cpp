#include "loco_z47/frame.h"

int main() {
  return loco::GameMain();
}
