// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in "settings.spf" give settings, and the settings written back read the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sparkfuse/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sparkfuse::Settings settings = sparkfuse::ParseSettings(bytes);
  if (sparkfuse::ParseSettings(sparkfuse::SerializeSettings(settings)) != settings)
    __builtin_trap();
  return 0;
}
