// Opens the engine library by name and resolves every call.
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "common/paths.h"
#include "core/message.h"
#include "zengl/zengl.h"

#define ZENGL_DEFINE_POINTER(result, name, params) zglPFN_##name name = nullptr;
ZENGL_API_FUNCTIONS(ZENGL_DEFINE_POINTER)
#undef ZENGL_DEFINE_POINTER

namespace {

void* library = nullptr;

void ClearPointers() {
#define ZENGL_CLEAR_POINTER(result, name, params) name = nullptr;
  ZENGL_API_FUNCTIONS(ZENGL_CLEAR_POINTER)
#undef ZENGL_CLEAR_POINTER
}

bool Fail(const std::string& why) {
  std::fprintf(stderr, "zengl loader: %s\n", why.c_str());
  ClearPointers();
  if (library) dlclose(library);
  library = nullptr;
  core::ShowMessage("Error", "Error while loading ZenGL", core::MessageKind::kError);
  return false;
}

}  // namespace

std::string ZenGLLibraryPath(const char* windowsPath) {
  std::string path = windowsPath ? windowsPath : "";
  for (char& c : path)
    if (c == '\\') c = '/';
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string resolved = common::ResolveRead(folder + "lib" + name + ".so").string();
  // dlopen looks a bare name up in the system's folders, never in the working directory.
  if (resolved.find('/') == std::string::npos) resolved = "./" + resolved;
  return resolved;
}

bool LoadZenGL(const char* windowsPath) {
  UnloadZenGL();
  std::string path = ZenGLLibraryPath(windowsPath);
  library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return Fail(dlerror());
#define ZENGL_RESOLVE(result, name, params)                      \
  name = reinterpret_cast<zglPFN_##name>(dlsym(library, #name)); \
  if (!name) return Fail(path + " has no " #name);
  ZENGL_API_FUNCTIONS(ZENGL_RESOLVE)
#undef ZENGL_RESOLVE
  return true;
}

void UnloadZenGL() {
  ClearPointers();
  if (library) dlclose(library);
  library = nullptr;
}
