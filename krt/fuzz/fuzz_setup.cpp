// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes must parse as settings or be refused without fault; parsed settings must
// survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "krt/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto settings = krt::ParseSettings(bytes)) {
    auto again = krt::ParseSettings(krt::SettingsText(*settings));
    if (!again || *again != *settings) __builtin_trap();
  }
  return 0;
}
