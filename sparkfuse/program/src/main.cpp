#include "sparkfuse/game.h"
#include "sparkfuse/journal_program.h"

int main() {
  // MF_RECORD / MF_REPLAY; a journal that cannot be replayed here ends the program.
  if (!core::journal::StartFromEnvironment(sparkfuse::JournalProgram())) return 2;
  return sparkfuse::GameMain();
}
