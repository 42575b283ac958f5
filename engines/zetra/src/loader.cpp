#include <dlfcn.h>

#include <cctype>
#include <cstdio>

#include "common/paths.h"
#include "core/message.h"
#include "zetra/zetra.h"

namespace zetra {

#define ZETRA_DEFINE_POINTER(name) name##_fn name = nullptr;
ZETRA_API_FUNCTIONS(ZETRA_DEFINE_POINTER)
#undef ZETRA_DEFINE_POINTER

namespace {

void* library = nullptr;

void ClearPointers() {
#define ZETRA_CLEAR(name) name = nullptr;
  ZETRA_API_FUNCTIONS(ZETRA_CLEAR)
#undef ZETRA_CLEAR
}

}  // namespace

std::string ZetraLibraryPath(std::string_view windows_path) {
  std::string path(windows_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 4 && lower.ends_with(".dll")) lower.resize(lower.size() - 4);
  std::string wanted = folder + "lib" + lower + ".so";
  // The folder may be written in another letter case than it has on disk.
  std::string found = common::ResolveRead(wanted).string();
  if (found.empty()) found = wanted;
  // dlopen searches the system for a name without a slash, never the working directory.
  if (found.front() != '/' && found.find('/') == std::string::npos) found = "./" + found;
  return found;
}

// The library stays mapped after dlclose: the core may still hold its callbacks.
bool LoadZetraFile(const std::string& path) {
  UnloadZetra();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    std::fprintf(stderr, "zetra: cannot load %s: %s\n", path.c_str(), why ? why : "");
    return false;
  }
  bool complete = true;
#define ZETRA_RESOLVE(name)                                                      \
  name = reinterpret_cast<name##_fn>(dlsym(handle, #name));                      \
  if (!name) {                                                                   \
    std::fprintf(stderr, "zetra: %s has no function %s\n", path.c_str(), #name); \
    complete = false;                                                            \
  }
  ZETRA_API_FUNCTIONS(ZETRA_RESOLVE)
#undef ZETRA_RESOLVE
  if (!complete) {
    ClearPointers();
    dlclose(handle);
    return false;
  }
  library = handle;
  return true;
}

bool LoadZetra(const char* windows_path) {
  return LoadZetraFile(ZetraLibraryPath(windows_path ? windows_path : ""));
}

bool ZetraLoaded() {
  return library != nullptr;
}

void UnloadZetra() {
  ClearPointers();
  if (library) dlclose(library);
  library = nullptr;
}

int ReportZetraMissing() {
  core::ShowMessage("Error", "Error while loading ZETRA Engine", core::MessageKind::kError);
  return 1;
}

}  // namespace zetra
