#include "common/shared_library.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>

#include "common/paths.h"

namespace common {

std::string SharedLibraryPath(std::string_view windows_path) {
  std::string path(windows_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name;
  for (char c : path.substr(folder.size()))
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.size() > 4 && name.ends_with(".dll")) name.resize(name.size() - 4);
  std::string found = ResolveRead(folder + "lib" + name + ".so").string();
  if (found.find('/') == std::string::npos) found = "./" + found;
  return found;
}

void* OpenSharedLibrary(const std::string& path, std::span<const char* const> names,
                        std::vector<void*>* addresses, std::string* error) {
  addresses->assign(names.size(), nullptr);
  // A library once opened stays loaded, and dlopen hands it out again to any later call
  // that names it the same way: a relative name would find the library of another
  // folder (a test's earlier one) even where no file is left. The whole path names
  // only the file that is here; a bare name is the system's to look up.
  std::string opened = path;
  std::error_code ec;
  if (path.find('/') != std::string::npos) {
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    if (!ec) opened = whole.string();
  }
  void* handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = "cannot load " + path + ": " + (why ? why : "");
    return nullptr;
  }
  std::string missing;
  for (std::size_t i = 0; i < names.size(); ++i) {
    (*addresses)[i] = dlsym(handle, names[i]);
    if (!(*addresses)[i]) missing += (missing.empty() ? "" : ", ") + std::string(names[i]);
  }
  if (missing.empty()) return handle;
  if (error) *error = path + " has no function " + missing;
  addresses->assign(names.size(), nullptr);
  dlclose(handle);
  return nullptr;
}

void CloseSharedLibrary(void* handle) {
  if (handle) dlclose(handle);
}

}  // namespace common
