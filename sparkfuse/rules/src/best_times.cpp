// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/best_times.h"

namespace sparkfuse {

// Stores the best times as two bytes per mode, low byte first, and reads them back. A mode whose
// two bytes are not both present gets kNoBestTime, so short or empty input still fills the table.
BestTimes ParseBestTimes(std::string_view bytes) {
  BestTimes times;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (bytes.size() >= 2 * i + 2) {
      auto lo = static_cast<unsigned char>(bytes[2 * i]);
      auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
      // 0x2C then 0x01 reads as 0x012C, 300.
      times[i] = static_cast<std::uint16_t>(lo | (hi << 8));
    } else {
      times[i] = kNoBestTime;
    }
  }
  return times;
}

std::string SerializeBestTimes(const BestTimes& times) {
  std::string bytes;
  bytes.reserve(kBestTimesBytes);
  for (std::uint16_t t : times) {
    bytes.push_back(static_cast<char>(t & 0xFF));
    bytes.push_back(static_cast<char>(t >> 8));
  }
  return bytes;
}

}  // namespace sparkfuse
