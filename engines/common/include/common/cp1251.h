// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 1251 in files, UTF-8 in memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

std::string Cp1251ToUtf8(std::string_view text);
// Characters without a code page 1251 form become '?'.
std::string Utf8ToCp1251(std::string_view text);
// Number of characters (code points) in a UTF-8 text.
std::size_t Utf8Length(std::string_view text);
// The first `count` characters of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t count);

}  // namespace common
