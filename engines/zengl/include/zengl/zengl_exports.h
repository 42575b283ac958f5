// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's own declarations of its calls, for the library itself and for tests that
// link it directly. A game never includes this: it opens the library by name through
// zengl/zengl.h, whose function pointers carry the same names.
#include "zengl/zengl_api.h"

#define ZENGL_DECLARE_EXPORT(result, name, params) \
  extern "C" __attribute__((visibility("default"))) result name params;
ZENGL_API_FUNCTIONS(ZENGL_DECLARE_EXPORT)
#undef ZENGL_DECLARE_EXPORT
