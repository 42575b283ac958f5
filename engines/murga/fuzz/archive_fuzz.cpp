// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string given as an archive must read back as data or as an error, never
// fault, hang or allocate what a broken header claims. The first byte picks the
// password, so both the right and a wrong one get exercised on mutated archives.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "murga/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view password = data[0] & 1 ? "test-pw" : "wrong";
  std::string_view archive(reinterpret_cast<const char*>(data + 1), size - 1);
  auto r = murga::ReadArchiveEntryFromMemory(archive, "font.bmp", password);
  if (r.error != murga::ArchiveError::kNone && !r.data.empty()) __builtin_trap();
  if (r.data.size() > murga::kMaxEntryBytes) __builtin_trap();
  std::vector<murga::ArchiveEntry> entries;
  murga::ReadAllEntries(archive, password, &entries);
  return 0;
}
