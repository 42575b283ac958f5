// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// INI documents with the rules of the Windows profile functions: section and key
// names match case-insensitively, a missing key reads as empty text or 0, and a
// rewrite keeps every other section, key, comment and their order.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class IniDocument {
 public:
  void Parse(std::string_view text);
  std::string Serialize() const;  // CR LF line ends, as the Windows functions write

  bool LoadFromFile(const std::filesystem::path& path);  // false: missing; document empty
  bool SaveToFile(const std::filesystem::path& path, std::string* error = nullptr) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback = {}) const;
  // Leading decimal number of the value (sign allowed); `fallback` when none.
  long ReadInt(std::string_view section, std::string_view key, long fallback = 0) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, long value);

  void Clear() { lines_.clear(); }

 private:
  struct Line {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string text;   // the whole line as read, for kOther
    std::string name;   // section or key name
    std::string value;  // key value
  };
  // Index of the section header or of the key line, or -1 when there is none.
  long FindSection(std::string_view section) const;
  long FindKey(std::string_view section, std::string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace common
