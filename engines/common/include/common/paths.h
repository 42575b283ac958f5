#pragma once
// Windows-style paths on a case-sensitive file system. The games name their files
// as "data\configs\Option.ini"; here each component is matched case-insensitively
// against what exists, so reading and writing reach the same file.
#include <filesystem>
#include <string_view>

namespace common {

// The existing file or folder that `path` names, or the path with its separators
// converted when nothing matches. Relative paths are taken from the working directory.
std::filesystem::path ResolveRead(std::string_view path);

// Where a write to `path` goes: every component that exists (in any letter case) is
// reused, the rest is created as given. Does not create folders.
std::filesystem::path ResolveWrite(std::string_view path);

// Both of the above relative to `base` instead of the working directory.
std::filesystem::path ResolveIn(const std::filesystem::path& base, std::string_view path);

// Case-insensitive comparison of ASCII and code page 1251 / UTF-8 Cyrillic names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace common
