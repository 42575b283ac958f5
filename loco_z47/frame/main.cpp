/*
 * Runs the game and passes GameMain's result on as the exit code.
 */
#include "loco/frame.h"

int main() {
  return loco::GameMain();
}
