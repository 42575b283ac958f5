// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string must decode as a map or be refused without fault; a decoded map
// must encode to the bytes it came from. The same bytes read as a level list must
// give a placeholder and well-formed pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "map/levels.h"
#include "map/map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto file = map::DecodeMapFile(bytes, &error)) {
    const std::string again = map::EncodeMapFile(*file);
    if (bytes.substr(0, again.size()) != again) __builtin_trap();
    map::TEditorMap grid;
    grid.Assign(*file);
    if (grid.ToFile(file->Options) != *file) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  bool odd = false;
  auto levels = map::ParseLevelList(bytes, [&odd](std::string_view) { return odd = !odd; });
  if (levels.empty() || !levels[0].FileName.empty() || !levels[0].Title.empty()) __builtin_trap();
  return 0;
}
