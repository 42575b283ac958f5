// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map.h"

#include "common/files.h"
#include "common/paths.h"

namespace map {
namespace {

void PutWord(std::string& out, std::uint16_t v) {
  // Shifts and masks fix the order whatever the host's own: 0x0102 is written as 02 01.
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::uint16_t GetWord(std::string_view bytes, std::size_t at) {
  // The detour through unsigned char matters where char is signed: a low byte of 0xFF would
  // otherwise widen to -1 and overwrite the high byte in the OR. The caller must have checked that
  // at + 1 is inside the view.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

int TotalCount(const TMapOptions& options) {
  int total = 0;
  for (int k = 1; k <= kItemKinds; ++k) total += options.Items[k].Count;
  return total;
}

std::string EncodeMapFile(const TMapFile& file) {
  std::string out;
  out.reserve(kHeaderSize + file.Holes.size() + kOptionsSize);
  PutWord(out, file.MaxX);
  PutWord(out, file.MaxY);
  // The size of Holes is not compared with MaxX and MaxY, so a vector of another length would
  // shift the option bytes that follow.
  out.append(reinterpret_cast<const char*>(file.Holes.data()), file.Holes.size());
  const TMapOptions& o = file.Options;
  for (int k = 1; k <= kItemKinds; ++k) {
    out.push_back(static_cast<char>(o.Items[k].Count));
    out.push_back(static_cast<char>(o.Items[k].Found));
  }
  out.push_back(static_cast<char>(o.WinOpenField));
  out.push_back(static_cast<char>(o.WinKillEnemies));
  out.push_back(static_cast<char>(o.WinCollectTreasures));
  out.push_back(static_cast<char>(o.WinKillDragons));
  return out;
}

std::optional<TMapFile> DecodeMapFile(std::string_view bytes, std::string* error) {
  // GetWord reads offsets 0 to 3 unchecked, so this test has to come first.
  if (bytes.size() < kHeaderSize) {
    SetError(error,
             "the file is too short for a map header (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
  }
  TMapFile f;
  f.MaxX = GetWord(bytes, 0);
  f.MaxY = GetWord(bytes, 2);
  // Checked before any allocation: a garbled header may announce up to 4 GiB.
  const std::size_t cells = static_cast<std::size_t>(f.Width()) * f.Height();
  // A 1 x 1 map needs 4 + 1 + 18 = 23 bytes. The product is taken in size_t because 65536 x 65536
  // does not fit in an int.
  const std::size_t needed = kHeaderSize + cells + kOptionsSize;
  if (bytes.size() < needed) {
    SetError(error, "the file is shorter than its header announces (" +
                        std::to_string(bytes.size()) + " of " + std::to_string(needed) +
                        " bytes for a " + std::to_string(f.Width()) + " x " +
                        std::to_string(f.Height()) + " map)");
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kHeaderSize;
  f.Holes.assign(p, p + cells);
  p += cells;
  TMapOptions& o = f.Options;
  // The length check above covers these unchecked reads: seven pairs and four flags use exactly
  // the 18 option bytes, in the order EncodeMapFile writes them.
  for (int k = 1; k <= kItemKinds; ++k) {
    o.Items[k].Count = *p++;
    o.Items[k].Found = *p++;
  }
  o.WinOpenField = *p++;
  o.WinKillEnemies = *p++;
  o.WinCollectTreasures = *p++;
  o.WinKillDragons = *p++;
  return f;
}

bool ReadMapFile(std::string_view path, TMapFile& out, std::string* error) {
  const std::string name(path);
  std::optional<std::string> bytes = common::ReadFile(common::ResolveRead(path));
  if (!bytes) {
    SetError(error, "cannot open " + name);
    return false;
  }
  std::string why;
  std::optional<TMapFile> file = DecodeMapFile(*bytes, &why);
  if (!file) {
    SetError(error, name + ": " + why);
    return false;
  }
  // Assigned only after the whole file has decoded, so either failure above leaves the caller's
  // `out` untouched.
  out = std::move(*file);
  return true;
}

bool WriteMapFile(std::string_view path, const TMapFile& file, std::string* error) {
  return common::WriteFileAtomic(common::ResolveWrite(path), EncodeMapFile(file), error);
}

}  // namespace map
