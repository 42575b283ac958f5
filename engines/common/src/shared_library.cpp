// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/shared_library.h"

#include <dlfcn.h>
#include <elf.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#include "common/files.h"
#include "common/paths.h"

namespace common {
namespace {

// The loader maps a library's segments as its headers describe them; where the file ends
// before a segment does, touching that part of the mapping kills the process with SIGBUS
// instead of failing the load. A library cut short is therefore refused before dlopen.
// Anything that is not a 64-bit ELF file is left to dlopen, which says what is wrong.
std::string CutShortReason(const std::string& path) {
  const FileLoad load = LoadFile(path);
  if (!load.loaded()) return {};
  const std::string& bytes = load.bytes;
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
      bytes[EI_CLASS] != ELFCLASS64)
    return {};
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::uint64_t size = bytes.size();
  const std::uint64_t table_end =
      header.e_phoff + static_cast<std::uint64_t>(header.e_phnum) * sizeof(Elf64_Phdr);
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phoff > size || table_end > size)
    return "the file is cut short (" + std::to_string(size) + " bytes)";
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD &&
        (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
      return "the file is cut short (" + std::to_string(size) + " bytes, a segment ends at " +
             std::to_string(segment.p_offset + segment.p_filesz) + ")";
  }
  return {};
}

}  // namespace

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
    if (std::string why = CutShortReason(opened); !why.empty()) {
      if (error) *error = "cannot load " + path + ": " + why;
      return nullptr;
    }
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
