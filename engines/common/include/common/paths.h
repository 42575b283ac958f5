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

// The existing file or folder that `path` names, or the path with its separators
// converted when nothing matches. Relative paths are taken from the per-user folder
// when it holds them, from the working directory otherwise.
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
