// SPDX-License-Identifier: GPL-3.0-or-later
// The journal reader on arbitrary bytes: it either refuses them or returns a journal
// whose clock never runs backwards.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::journal::Journal j;
  std::string error;
  if (!core::journal::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &j,
                            &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::uint64_t t = j.start;
  for (const auto& it : j.iterations) {
    for (const auto& e : it.events) {
      if (e.time < t || e.text.size() > 31) __builtin_trap();
      t = e.time;
    }
    if (it.time < t) __builtin_trap();
    t = it.time;
  }
  return 0;
}
