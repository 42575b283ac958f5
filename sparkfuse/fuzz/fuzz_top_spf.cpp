// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in "top.spf" give four times, and the times written back read the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sparkfuse/best_times.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sparkfuse::BestTimes times = sparkfuse::ParseBestTimes(bytes);
  std::string again = sparkfuse::SerializeBestTimes(times);
  if (again.size() != sparkfuse::kBestTimesBytes) __builtin_trap();
  if (sparkfuse::ParseBestTimes(again) != times) __builtin_trap();
  if (size >= 8 && again != bytes.substr(0, 8)) __builtin_trap();
  return 0;
}
