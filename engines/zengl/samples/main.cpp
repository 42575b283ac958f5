/*
 * Runs the engine sample and returns its result as exit status.
 */
#include "sample.h"

int main() {
  return ZenGLSampleMain();
}
