// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/levels.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/paths.h"

namespace map {
namespace {

// Lines end in CR LF or LF; a final line end does not start another line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Empty text never enters the loop and gives no lines. A blank line in the middle is kept as an
  // empty view, because dropping it would shift the pairing of every path and title after it.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line =
        text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

}  // namespace

std::vector<TLevel> ParseLevelList(std::string_view text,
                                   const std::function<bool(std::string_view)>& mapReadable) {
  std::vector<TLevel> levels(1);
  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    TLevel level;
    level.FileName = common::Cp1251ToUtf8(lines[i]);
    if (i + 1 < lines.size()) level.Title = common::Cp1251ToUtf8(lines[i + 1]);
    // A refused map takes its title with it, since the step is two either way.
    if (mapReadable(level.FileName)) levels.push_back(std::move(level));
  }
  return levels;
}

std::string FormatLevelList(const std::vector<TLevel>& levels) {
  std::string text;
  // An empty title still gets its line end, which keeps later pairs aligned when the text is read
  // back.
  for (std::size_t i = 1; i < levels.size(); ++i)
    text += common::Utf8ToCp1251(levels[i].FileName) + "\r\n" +
            common::Utf8ToCp1251(levels[i].Title) + "\r\n";
  return text;
}

bool MapFileReadable(std::string_view path) {
  if (path.empty()) return false;
  const std::filesystem::path resolved = common::ResolveRead(path);
  std::error_code ec;
  // Directories are refused here, and the error_code overload gives false for a missing path
  // instead of throwing.
  if (!std::filesystem::is_regular_file(resolved, ec)) return false;
  std::ifstream in(resolved, std::ios::binary);
  return static_cast<bool>(in);
}

std::optional<std::vector<TLevel>> LoadLevelList(std::string_view listPath, std::string* error) {
  std::optional<std::string> text = common::ReadFile(common::ResolveRead(listPath));
  if (!text) {
    if (error) *error = "cannot open " + std::string(listPath);
    return std::nullopt;
  }
  return ParseLevelList(*text, MapFileReadable);
}

}  // namespace map
