// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string is either refused or read as a catalogue whose every entry can be
// looked up, plurals included, without reading past the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/i18n.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto catalogue = common::i18n::ParseMo(bytes, size % 2 ? "ru" : "en");
  if (!catalogue) return 0;
  for (const auto& [source, translation] : catalogue->entries) {
    if (catalogue->Find(source) == nullptr && !translation.empty()) __builtin_trap();
    for (long n : {0L, 1L, 2L, 5L, 21L}) catalogue->Plural(source, "plural", n);
  }
  return 0;
}
