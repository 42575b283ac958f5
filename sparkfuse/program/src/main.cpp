#include "sparkfuse/game.h"

int main() {
  return sparkfuse::GameMain();
}
