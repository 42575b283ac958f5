// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in a records file give a full, ordered table of well-formed lines, and a
// table written back reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cryptfield/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (auto level : {cryptfield::Level::kMini, cryptfield::Level::kHard}) {
    auto lines = cryptfield::ParseRecords(bytes, level);
    if (lines.size() != cryptfield::kRecordLines) __builtin_trap();
    int previous = -1;
    for (const auto& line : lines) {
      int number;
      if (!cryptfield::LeadingNumber(line, &number)) __builtin_trap();
      if (number < previous) __builtin_trap();
      previous = number;
    }
    int pos = cryptfield::RecordPosition(lines, 123);
    cryptfield::InsertRecord(lines, pos, "123", "имя с пробелом");
    auto again = cryptfield::ParseRecords(cryptfield::SerializeRecords(lines), level);
    if (pos >= 0 && again != lines) __builtin_trap();
  }
  return 0;
}
