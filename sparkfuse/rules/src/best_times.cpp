#include "sparkfuse/best_times.h"

#include <exception>
#include <filesystem>

#include "common/files.h"
#include "common/paths.h"

namespace sparkfuse {

BestTimes ParseBestTimes(std::string_view bytes) {
  BestTimes times;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (bytes.size() >= 2 * i + 2) {
      auto lo = static_cast<unsigned char>(bytes[2 * i]);
      auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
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

BestTimes ReadBestTimes(std::string_view path) {
  std::filesystem::path file = common::ResolveRead(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return ParseBestTimes({});
  // A read error inside the stream library surfaces as an exception; the times then
  // count as missing, like an unreadable file.
  try {
    auto data = common::ReadFile(file);
    return ParseBestTimes(data ? std::string_view(*data) : std::string_view());
  } catch (const std::exception&) {
    return ParseBestTimes({});
  }
}

bool WriteBestTimes(std::string_view path, const BestTimes& times, std::string* error) {
  return common::WriteFileAtomic(common::ResolveWrite(path), SerializeBestTimes(times), error);
}

}  // namespace sparkfuse
