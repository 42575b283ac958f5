// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a settings file, for tests that change one of them.
#include <string>
#include <vector>

#include "krt/setup.h"

namespace krt::testing {

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The default file with line `n` (1-based) replaced.
inline std::string WithLine(int n, const std::string& value) {
  std::vector<std::string> lines = SplitCrLf(krt::SettingsText(krt::TSettings{}));
  lines[n - 1] = value;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace krt::testing
