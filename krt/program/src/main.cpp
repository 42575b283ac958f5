#include "krt/krt_game.h"

int main() {
  return krt::GameMain();
}
