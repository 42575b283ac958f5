// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game side of the ZETRA engine: the library is loaded by name at start-up and
// every function is found by its name. A game calls the functions through the
// pointers below, named as the engine names them:
//
//   using namespace zetra;
//   int main() {
//     if (!LoadZetra("DLL\\ZETRA.dll")) return ReportZetraMissing();
//     ZE_RegProcedure(ZE_PROC_INIT, InitProc);
//     ...
//     ZE_Init(16, 0);
//   }
//
// The Windows name of the library maps to the platform's, relative to the working
// directory: "DLL\ZETRA.dll" -> "DLL/libzetra.so", "zetra.dll" -> "./libzetra.so".
#include <string>
#include <string_view>

#include "zetra/zetra_api.h"

namespace zetra {

#define ZETRA_DECLARE_POINTER(name) extern name##_fn name;
ZETRA_API_FUNCTIONS(ZETRA_DECLARE_POINTER)
#undef ZETRA_DECLARE_POINTER

// Loads the library named the Windows way and resolves every function. False (with
// the reason on stderr, and every pointer null) when the library or any function is
// missing. A second call loads afresh.
bool LoadZetra(const char* windows_path);
// The same for a path on this system, used as given.
bool LoadZetraFile(const std::string& path);
// Where LoadZetra looks for a Windows library name.
std::string ZetraLibraryPath(std::string_view windows_path);
bool ZetraLoaded();
// Forgets every pointer and closes the library.
void UnloadZetra();

// The message of a game whose engine did not load (caption "Error"); returns the exit
// code the game ends with. Never blocks without a display.
int ReportZetraMissing();

}  // namespace zetra
