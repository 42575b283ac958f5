/*
 * Hands the process over to GameMain and returns its result as exit status.
 */
#include "game.h"

int main() {
  return minebot::GameMain();
}
