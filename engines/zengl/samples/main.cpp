// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample.h"

int main() {
  return ZenGLSampleMain();
}
