// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes must read without fault or give a message; a table that reads must write
// back to text that reads to the same table (less the end mark the writer drops).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "loco_z47/scores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  loco_z47::TTopLines lines;
  std::string error;
  if (!loco_z47::ParseScores(text, lines, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  loco_z47::InsertScore(lines, static_cast<std::int32_t>(size));
  const std::string once = loco_z47::SerializeScores(lines);
  loco_z47::TTopLines again;
  if (!loco_z47::ParseScores(once, again, &error)) __builtin_trap();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name = lines[i].name;
    if (!name.empty() && name.back() == loco_z47::kEndMark) name.remove_suffix(1);
    if (again[i].points != lines[i].points || again[i].name != name) __builtin_trap();
  }
  return 0;
}
