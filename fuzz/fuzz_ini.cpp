// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string must parse, read back and serialise without fault, and a
// serialised document must read back with the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  common::IniDocument ini;
  ini.Parse(text);
  ini.ReadString("Options", "Sound");
  ini.ReadInt("Scores", "1");
  ini.WriteInt("Scores", "1", 42);
  common::IniDocument again;
  again.Parse(ini.Serialize());
  if (again.ReadInt("Scores", "1") != 42) __builtin_trap();
  return 0;
}
