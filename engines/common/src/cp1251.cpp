// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cp1251.h"

#include <iconv.h>

#include <array>

namespace common {
namespace {

// Upper half of code page 1251 as Unicode; built from iconv once so the table is
// exactly the C library's, and it never fails midway through a text.
const std::array<char32_t, 128>& UpperHalf() {
  // Built on the first call and shared by every later one; the language makes this first
  // initialisation safe between threads.
  static const std::array<char32_t, 128> table = [] {
    std::array<char32_t, 128> t{};
    // UTF-32LE fixes the byte order and leaves out a byte order mark, so each converted byte
    // yields exactly four bytes.
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    for (int i = 0; i < 128; ++i) {
      char in = static_cast<char>(0x80 + i);
      // Stays '?' for a byte that iconv refuses, and for all 128 when the converter cannot be
      // opened.
      char32_t out = U'?';
      if (cd != reinterpret_cast<iconv_t>(-1)) {
        char* ip = &in;
        std::size_t il = 1;
        unsigned char buf[4];
        char* op = reinterpret_cast<char*>(buf);
        std::size_t ol = 4;
        // Returns the converter to its initial state, so a refused byte cannot affect the next
        // one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // ol == 0 means all four output bytes were filled, that is, one whole code point came out.
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && ol == 0)
          out = buf[0] | (buf[1] << 8) | (buf[2] << 16) | (static_cast<char32_t>(buf[3]) << 24);
      }
      t[i] = out;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return t;
  }();
  return table;
}

// Appends `cp` as one to four UTF-8 bytes, six bits to each trailing byte. U+0416 goes the
// two-byte way: 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at `i`, advancing it; malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow; a continuation byte (0x80 to 0xBF) cannot start a
  // character.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts at it: D0 41 gives U+FFFD, then
    // 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  // Only an estimate: Cyrillic letters take two bytes, but signs such as the euro take three and
  // the string then grows.
  out.reserve(text.size() * 2);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    Append(out, c < 0x80 ? c : UpperHalf()[c - 0x80]);
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto& table = UpperHalf();
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char mapped = '?';
    // A '?' placeholder in the table cannot match here, since code points below 0x80 were handled
    // above. U+FFFD finds no match either, so malformed input comes out as '?'.
    for (int k = 0; k < 128; ++k) {
      if (table[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}

// Steps with the same decoder as Utf8Prefix, so the two agree on what counts as one character even
// in malformed text.
std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    NextCodePoint(text, i);
    ++n;
  }
  return n;
}

std::string Utf8Prefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  // `i` stops only between decoded characters, so none is cut in half; a count beyond the end
  // gives the whole text.
  for (std::size_t n = 0; n < count && i < text.size(); ++n) NextCodePoint(text, i);
  return std::string(text.substr(0, i));
}

}  // namespace common
