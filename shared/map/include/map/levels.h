// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level list of krt: a text file (code page 1251) of line pairs, the path of a
// map file and the title of its button in the level menu. Pairs whose map file
// cannot be opened are left out without a word.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace map {

inline constexpr std::string_view kLevelListPath = "Data\\Maps\\Maps.TXT";

// Both fields are UTF-8; `FileName` is used as written in the list (relative paths are
// relative to the working directory).
struct TLevel {
  std::string FileName;
  std::string Title;
  friend bool operator==(const TLevel&, const TLevel&) = default;
};

// Element 0 of the result is an empty placeholder, so levels count from 1 and the
// last level's number is size() - 1. A last line without its pair gives an empty title.
std::vector<TLevel> ParseLevelList(std::string_view text,
                                   const std::function<bool(std::string_view)>& mapReadable);

// The list as the game reads it, line pairs in code page 1251 ending in CR LF; element 0
// (the placeholder) is left out, so ParseLevelList gives `levels` back.
std::string FormatLevelList(const std::vector<TLevel>& levels);

// True when `path` names a regular file that can be opened for reading.
bool MapFileReadable(std::string_view path);

// Reads the list at `listPath` and keeps the pairs whose map file is readable.
// nullopt (with a message in `error`) when the list itself cannot be read.
std::optional<std::vector<TLevel>> LoadLevelList(std::string_view listPath = kLevelListPath,
                                                 std::string* error = nullptr);

}  // namespace map
