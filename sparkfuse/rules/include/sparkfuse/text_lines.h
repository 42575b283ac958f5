// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a text file, without their ends ("\n" or "\r\n").
#include <string_view>

namespace sparkfuse {

template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
  }
}

}  // namespace sparkfuse
