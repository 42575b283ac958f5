// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's side of the engine library: one function pointer per call, named as the
// call, filled by LoadZenGL from the library opened by name.
//
//   if (!LoadZenGL("ZenGL.dll")) return 0;   // the message box has been shown
//   timer_Add(UpdateTick, 10);
//   zgl_Reg(ZGL_EVENT_DRAW, reinterpret_cast<void*>(&OnDraw));
//   ...
//   zgl_Init(0, 0);                          // runs the loop until the program closes
#include <string>

#include "zengl/zengl_api.h"

#define ZENGL_DECLARE_POINTER(result, name, params) extern zglPFN_##name name;
ZENGL_API_FUNCTIONS(ZENGL_DECLARE_POINTER)
#undef ZENGL_DECLARE_POINTER

// Where a Windows library name is looked for: "ZenGL.dll" -> "./libzengl.so",
// "DLL\X.dll" -> "DLL/libx.so" (relative to the working directory, folders matched in
// any letter case).
std::string ZenGLLibraryPath(const char* windowsPath);

// Opens the library and resolves every call by name. When the library is missing or
// lacks a call: the message box "Error while loading ZenGL" (caption "Error"), every
// pointer stays null, and the result is false: the program then ends.
bool LoadZenGL(const char* windowsPath);
// Closes the library and clears the pointers (tests that load it more than once).
void UnloadZenGL();
