// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of a krt level: a grid in which some positions hold no cell (holes), and
// the options record that says how many items of each kind the game scatters over it.
// The file is the editor's and the game's only common ground, so its layout is fixed
// to the byte: MaxX and MaxY as little-endian 16-bit words, then one hole byte per
// position column by column (x outer, y inner), then the 18 option bytes. No magic,
// no padding, no check sum.
//
// The grid is a template on the cell type: the editor keeps one hole byte per cell,
// the game a larger record with a `Hole` field. Both read and write through the same
// code here, which decodes a whole file before it touches a grid, so a short or
// unreadable file leaves the map as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace map {

// Item kinds, numbered as in the options record and the game's texture and sound tables.
enum ItemKind : int {
  kBomb = 1,
  kTreasure = 2,
  kRedFlask = 3,
  kBlueFlask = 4,
  kRedPlus = 5,
  kGreenPlus = 6,
  kBluePlus = 7,
};
inline constexpr int kItemKinds = 7;

struct TMapItem {
  std::uint8_t Count = 0;  // how many to place when the level loads
  std::uint8_t Found = 0;  // run-time counter; stored in the file, ignored when read by the game
  friend bool operator==(const TMapItem&, const TMapItem&) = default;
};

// Items[k] for kinds k = 1..7, laid out as the seven pairs of the file.
struct TMapItems {
  TMapItem ByKind[kItemKinds];
  TMapItem& operator[](int kind) { return ByKind[kind - 1]; }
  const TMapItem& operator[](int kind) const { return ByKind[kind - 1]; }
  friend bool operator==(const TMapItems&, const TMapItems&) = default;
};

// The 18-byte options record. The victory flags are stored as whole bytes so that a
// value other than 0 or 1 in a file survives a round trip through the editor.
struct TMapOptions {
  TMapItems Items;                       // bytes 0..13: Count, Found per kind
  std::uint8_t WinOpenField = 0;         // byte 14
  std::uint8_t WinKillEnemies = 0;       // byte 15
  std::uint8_t WinCollectTreasures = 0;  // byte 16
  std::uint8_t WinKillDragons = 0;       // byte 17
  friend bool operator==(const TMapOptions&, const TMapOptions&) = default;
};
static_assert(sizeof(TMapOptions) == 18, "the options record is 18 bytes without gaps");

inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kOptionsSize = 18;
// The largest side the file can describe (MaxX and MaxY are 16-bit).
inline constexpr int kMaxSide = 65536;

// Sum of the seven counts.
int TotalCount(const TMapOptions& options);

// The contents of a map file, independent of the cell type.
struct TMapFile {
  std::uint16_t MaxX = 0;
  std::uint16_t MaxY = 0;
  std::vector<std::uint8_t> Holes = {0};  // (MaxX + 1) * (MaxY + 1) bytes, x outer, y inner
  TMapOptions Options;

  int Width() const { return MaxX + 1; }
  int Height() const { return MaxY + 1; }
  std::uint8_t Hole(int x, int y) const {
    return Holes[static_cast<std::size_t>(x) * Height() + y];
  }
  friend bool operator==(const TMapFile&, const TMapFile&) = default;
};

// Exactly 22 + W * H bytes. `file.Holes` must hold W * H bytes.
std::string EncodeMapFile(const TMapFile& file);
// Fails (nullopt, with a message in `error`) when the bytes are fewer than the header
// announces. Bytes after the options record are ignored, as the game's reader never
// looks past it.
std::optional<TMapFile> DecodeMapFile(std::string_view bytes, std::string* error = nullptr);

// Paths are Windows-style and resolved case-insensitively; writes are atomic, so a
// failed save leaves an existing file whole. Both return false with a message in `error`.
bool ReadMapFile(std::string_view path, TMapFile& out, std::string* error = nullptr);
bool WriteMapFile(std::string_view path, const TMapFile& file, std::string* error = nullptr);

// The editor's cell: nothing but the hole byte (0 = playable, anything else = hole).
struct THoleCell {
  std::uint8_t Hole = 0;
  friend bool operator==(const THoleCell&, const THoleCell&) = default;
};

// The grid part of a map. `Cell` needs a `std::uint8_t Hole` member and a default
// state that is a playable cell. A new grid is the 1 x 1 map with one playable cell.
template <class Cell>
struct TMapGrid {
  std::uint16_t MaxX = 0;
  std::uint16_t MaxY = 0;
  std::vector<std::vector<Cell>> Cells = std::vector<std::vector<Cell>>(1, std::vector<Cell>(1));

  int Width() const { return MaxX + 1; }
  int Height() const { return MaxY + 1; }
  bool IsHole(int x, int y) const { return Cells[x][y].Hole != 0; }

  // Sets the size to w x h (each 1..kMaxSide). Cells inside both the old and the new
  // size keep everything; new positions are default cells.
  void Resize(int w, int h) {
    MaxX = static_cast<std::uint16_t>(w - 1);
    MaxY = static_cast<std::uint16_t>(h - 1);
    Cells.resize(static_cast<std::size_t>(w));
    for (auto& column : Cells) column.resize(static_cast<std::size_t>(h));
  }

  int PlayableCells() const {
    int n = 0;
    for (const auto& column : Cells)
      for (const Cell& c : column) n += c.Hole == 0 ? 1 : 0;
    return n;
  }

  TMapFile ToFile(const TMapOptions& options) const {
    TMapFile f;
    f.MaxX = MaxX;
    f.MaxY = MaxY;
    f.Holes.clear();
    f.Holes.reserve(static_cast<std::size_t>(Width()) * Height());
    for (int x = 0; x < Width(); ++x)
      for (int y = 0; y < Height(); ++y) f.Holes.push_back(Cells[x][y].Hole);
    f.Options = options;
    return f;
  }

  // Takes the grid of a decoded file. `init(cell, hole)` is called for every position
  // in file order; cells inside both sizes keep whatever `init` does not set (the game
  // resets only some fields of its cell record there).
  template <class Init>
  void Assign(const TMapFile& file, Init&& init) {
    Resize(file.Width(), file.Height());
    for (int x = 0; x < Width(); ++x)
      for (int y = 0; y < Height(); ++y) init(Cells[x][y], file.Hole(x, y));
  }
  void Assign(const TMapFile& file) {
    Assign(file, [](Cell& c, std::uint8_t hole) { c.Hole = hole; });
  }

  // Writes this grid and `options` to `path`, creating or replacing the file.
  bool SaveToFile(std::string_view path, const TMapOptions& options,
                  std::string* error = nullptr) const {
    return WriteMapFile(path, ToFile(options), error);
  }

  // Reads `path` into this grid and `options`. On failure both are unchanged.
  template <class Init>
  bool LoadFromFile(std::string_view path, TMapOptions& options, std::string* error, Init&& init) {
    TMapFile file;
    if (!ReadMapFile(path, file, error)) return false;
    Assign(file, std::forward<Init>(init));
    options = file.Options;
    return true;
  }
  bool LoadFromFile(std::string_view path, TMapOptions& options, std::string* error = nullptr) {
    return LoadFromFile(path, options, error, [](Cell& c, std::uint8_t hole) { c.Hole = hole; });
  }
};

// The editor's map.
using TEditorMap = TMapGrid<THoleCell>;

}  // namespace map
