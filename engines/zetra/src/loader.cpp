// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <vector>

#include "common/i18n.h"
#include "common/shared_library.h"
#include "core/message.h"
#include "zetra/zetra.h"

namespace zetra {

// Opens a ZETRA shared library at run time and binds its functions to global pointers, one for
// each name in ZETRA_API_FUNCTIONS. That one list yields the pointers, the names to look up and
// the binding, so the three stay in step. The pointers are null until LoadZetraFile succeeds and
// again after UnloadZetra.
#define ZETRA_DEFINE_POINTER(name) name##_fn name = nullptr;
ZETRA_API_FUNCTIONS(ZETRA_DEFINE_POINTER)
#undef ZETRA_DEFINE_POINTER

namespace {

void* library = nullptr;

#define ZETRA_NAME(name) #name,
constexpr const char* kNames[] = {ZETRA_API_FUNCTIONS(ZETRA_NAME)};
#undef ZETRA_NAME

void ClearPointers() {
#define ZETRA_CLEAR(name) name = nullptr;
  ZETRA_API_FUNCTIONS(ZETRA_CLEAR)
#undef ZETRA_CLEAR
}

}  // namespace

std::string ZetraLibraryPath(std::string_view windows_path) {
  return common::SharedLibraryPath(windows_path);
}

bool LoadZetraFile(const std::string& path) {
  // Drops an earlier library first, so a failed load leaves the pointers null rather than bound to
  // the old one.
  UnloadZetra();
  std::vector<void*> found;
  std::string why;
  library = common::OpenSharedLibrary(path, kNames, &found, &why);
  if (!library) {
    std::fprintf(stderr, "zetra: %s\n", why.c_str());
    return false;
  }
  std::size_t next = 0;
// Relies on found having the order of kNames.
#define ZETRA_BIND(name) name = reinterpret_cast<name##_fn>(found[next++]);
  ZETRA_API_FUNCTIONS(ZETRA_BIND)
#undef ZETRA_BIND
  return true;
}

bool LoadZetra(const char* windows_path) {
  return LoadZetraFile(ZetraLibraryPath(windows_path ? windows_path : ""));
}

bool ZetraLoaded() {
  return library != nullptr;
}

void UnloadZetra() {
  // Pointers go before the library closes, so none outlives its code.
  ClearPointers();
  common::CloseSharedLibrary(library);
  library = nullptr;
}

int ReportZetraMissing() {
  core::ShowMessage(common::i18n::Tr("Error"), common::i18n::Tr("Error while loading ZETRA Engine"),
                    core::MessageKind::kError);
  return 1;
}

}  // namespace zetra
