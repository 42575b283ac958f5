// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the engine library by name and resolves every call.
#include <cstdio>
#include <string>
#include <vector>

#include "common/i18n.h"
#include "common/shared_library.h"
#include "core/message.h"
#include "zengl/zengl.h"

// The pointer definitions, kNames, ClearPointers and the binding in LoadZenGL all expand the one
// function list, so a call added there reaches all four, and an index means the same call in
// kNames as in the binding.
#define ZENGL_DEFINE_POINTER(result, name, params) zglPFN_##name name = nullptr;
ZENGL_API_FUNCTIONS(ZENGL_DEFINE_POINTER)
#undef ZENGL_DEFINE_POINTER

namespace {

void* library = nullptr;

#define ZENGL_NAME(result, name, params) #name,
constexpr const char* kNames[] = {ZENGL_API_FUNCTIONS(ZENGL_NAME)};
#undef ZENGL_NAME

void ClearPointers() {
#define ZENGL_CLEAR_POINTER(result, name, params) name = nullptr;
  ZENGL_API_FUNCTIONS(ZENGL_CLEAR_POINTER)
#undef ZENGL_CLEAR_POINTER
}

}  // namespace

std::string ZenGLLibraryPath(const char* windowsPath) {
  return common::SharedLibraryPath(windowsPath ? windowsPath : "");
}

bool LoadZenGL(const char* windowsPath) {
  // Drops any earlier load first, so a failed reload leaves null pointers instead of addresses
  // inside a closed library.
  UnloadZenGL();
  std::vector<void*> found;
  std::string why;
  library = common::OpenSharedLibrary(ZenGLLibraryPath(windowsPath), kNames, &found, &why);
  if (!library) {
    std::fprintf(stderr, "zengl loader: %s\n", why.c_str());
    core::ShowMessage(common::i18n::Tr("Error"), common::i18n::Tr("Error while loading ZenGL"),
                      core::MessageKind::kError);
    return false;
  }
  // Relies on found holding one address per entry of kNames, in the same order.
  std::size_t next = 0;
#define ZENGL_BIND(result, name, params) name = reinterpret_cast<zglPFN_##name>(found[next++]);
  ZENGL_API_FUNCTIONS(ZENGL_BIND)
#undef ZENGL_BIND
  return true;
}

// LoadZenGL also comes here before the first load, when library is still null.
void UnloadZenGL() {
  ClearPointers();
  common::CloseSharedLibrary(library);
  library = nullptr;
}
