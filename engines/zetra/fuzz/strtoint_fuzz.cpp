// SPDX-License-Identifier: GPL-3.0-or-later
// U_StrToInt reads numbers out of the games' files: any text gives a value, and a
// well-formed number gives the value strtoll reads (clamped to 32 bits).
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int32_t U_StrToInt(const char* text);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the engine sees a C string
  int32_t got = U_StrToInt(text.c_str());
  std::size_t b = text.find_first_not_of(" \t\r\n");
  std::size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) {
    if (got != 0) std::abort();
    return 0;
  }
  std::string core = text.substr(b, e - b + 1);
  std::size_t digits = core[0] == '+' || core[0] == '-' ? 1 : 0;
  bool number =
      core.size() > digits && core.find_first_not_of("0123456789", digits) == std::string::npos;
  if (!number) {
    if (got != 0) std::abort();
    return 0;
  }
  errno = 0;
  long long want = std::strtoll(core.c_str(), nullptr, 10);
  if (want > INT32_MAX) want = INT32_MAX;
  if (want < INT32_MIN) want = INT32_MIN;
  if (got != want) std::abort();
  return 0;
}
