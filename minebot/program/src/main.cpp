#include "minebot/game.h"

int main() {
  return minebot::GameMain();
}
