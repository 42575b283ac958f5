// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-style paths on a case-sensitive file system. The games name their files
// as "data\configs\Option.ini"; here each component is matched case-insensitively
// against what exists, so reading and writing reach the same file.
#include <filesystem>
#include <string_view>

namespace common {

//
// An installed program runs in its read-only data folder; its launcher names the
// program's per-user folder in MF_USER_DATA ("collection/game"). Relative paths then
// write to $XDG_DATA_HOME/collection/game/ (~/.local/share/... by default) and read
// from there first, from the working directory otherwise, so records and settings
// outlive an update of the program. Without MF_USER_DATA (a program started from
// its build tree) everything stays in the working directory.

//
// Data in the player's language: a file with lettering (a title picture, a sign) has its
// translated copy under lang/LANG/ of the data folder, at the same relative path
// (lang/ru/data/logo.png for data/logo.png), LANG being the language of the program's
// catalogue (common::i18n::Language(): "ru_RU" tries lang/ru_RU/, then lang/ru/). The
// program opens the names it always opened; the copy is read in place of the original.
// The overlay holds only files the program never writes.

// The existing file or folder that `path` names, or the path with its separators
// converted when nothing matches. Relative paths are taken, in this order, from the
// per-user folder, the language's overlay of the working directory, then the working
// directory itself.
std::filesystem::path ResolveRead(std::string_view path);

// Where a write to `path` goes: every component that exists (in any letter case) is
// reused, the rest is created as given. Relative paths go to the per-user folder when
// there is one, and the folders leading to it there are created (a folder that cannot
// be created makes the write itself fail); otherwise no folder is created.
std::filesystem::path ResolveWrite(std::string_view path);

// The per-user folder of an installed program, empty when there is none.
std::filesystem::path PerUserFolder();

// Both of the above relative to `base` instead of the working directory.
std::filesystem::path ResolveIn(const std::filesystem::path& base, std::string_view path);

// Case-insensitive comparison of ASCII and code page 1251 / UTF-8 Cyrillic names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace common
