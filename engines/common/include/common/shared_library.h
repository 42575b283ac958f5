// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine libraries a game opens by name at start-up: found by the name the game gives
// on Windows, opened with dlopen, every function looked up with dlsym. Each engine keeps
// its own list of names (an X-macro over its API) and its own message for the player;
// finding, opening and looking up are the same for all of them.
//
//   std::vector<void*> found;
//   std::string why;
//   void* lib = common::OpenSharedLibrary(common::SharedLibraryPath("DLL\\ZETRA.dll"),
//                                         names, &found, &why);
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The platform's file for a Windows library name beside the game: "DLL\ZETRA.dll" ->
// "DLL/libzetra.so" (the folder in whatever letter case it has on disk), "ZenGL.dll" ->
// "./libzengl.so" (dlopen looks a bare name up in the system's folders, never in the
// working directory).
std::string SharedLibraryPath(std::string_view windows_path);

// Opens `path` and looks up every one of `names`; `addresses` gets them in the same
// order. Null when the library cannot be opened or lacks any of the names; `error` then
// says why, naming every missing function, and nothing stays open. The library stays
// mapped even after CloseSharedLibrary: the core may still hold callbacks into it.
void* OpenSharedLibrary(const std::string& path, std::span<const char* const> names,
                        std::vector<void*>* addresses, std::string* error);
void CloseSharedLibrary(void* handle);

}  // namespace common
