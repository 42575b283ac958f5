// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ini.h"

#include <cctype>
#include <cstdlib>

#include "common/files.h"
#include "common/paths.h"

namespace common {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

void IniDocument::Parse(std::string_view text) {
  lines_.clear();
  // UTF-8 byte order marks are not part of the first line, however many an editor
  // stacked up: a header behind them is a header, and since the marks are not written
  // back, the first line must not change its meaning when the document is read again.
  while (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    Line line;
    line.text = std::string(raw);
    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      if (close != std::string_view::npos) {
        line.kind = Line::kSection;
        line.name = std::string(Trim(t.substr(1, close - 1)));
      }
    } else if (!t.empty() && t.front() != ';') {
      std::size_t eq = t.find('=');
      if (eq != std::string_view::npos) {
        line.kind = Line::kKey;
        line.name = std::string(Trim(t.substr(0, eq)));
        std::string_view v = Trim(t.substr(eq + 1));
        // The Windows functions drop one pair of surrounding quotes.
        if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                              (v.front() == '\'' && v.back() == '\'')))
          v = v.substr(1, v.size() - 2);
        line.value = std::string(v);
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::string IniDocument::Serialize() const {
  std::string out;
  // A key's name can start with a mark its line had behind a blank, and the blank is not
  // written back: a blank still goes first, or the mark would be read as the document's.
  if (!lines_.empty() && lines_[0].kind == Line::kKey && lines_[0].name.starts_with(kByteOrderMark))
    out.push_back(' ');
  for (const Line& line : lines_) {
    switch (line.kind) {
      case Line::kSection: out += "[" + line.name + "]"; break;
      case Line::kKey: out += line.name + "=" + line.value; break;
      case Line::kOther: out += line.text; break;
    }
    out += "\r\n";
  }
  return out;
}

bool IniDocument::LoadFromFile(const std::filesystem::path& path) {
  auto data = ReadFile(path);
  if (!data) {
    // A failed load leaves an empty document, not the contents of an earlier load.
    lines_.clear();
    return false;
  }
  Parse(*data);
  return true;
}

bool IniDocument::SaveToFile(const std::filesystem::path& path, std::string* error) const {
  return WriteFileAtomic(path, Serialize(), error);
}

long IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::kSection && SameNameIgnoringCase(lines_[i].name, section))
      return static_cast<long>(i);
  return -1;
}

long IniDocument::FindKey(std::string_view section, std::string_view key) const {
  long s = FindSection(section);
  if (s < 0) return -1;
  for (std::size_t i = static_cast<std::size_t>(s) + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::kSection) break;
    if (lines_[i].kind == Line::kKey && SameNameIgnoringCase(lines_[i].name, key))
      return static_cast<long>(i);
  }
  return -1;
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const {
  return FindKey(section, key) >= 0;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  long i = FindKey(section, key);
  return i < 0 ? std::string(fallback) : lines_[static_cast<std::size_t>(i)].value;
}

long IniDocument::ReadInt(std::string_view section, std::string_view key, long fallback) const {
  long i = FindKey(section, key);
  if (i < 0) return fallback;
  const std::string& v = lines_[static_cast<std::size_t>(i)].value;
  const char* begin = v.c_str();
  char* end = nullptr;
  long n = std::strtol(begin, &end, 10);
  if (end == begin) return fallback;
  return n;
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  long i = FindKey(section, key);
  if (i >= 0) {
    lines_[static_cast<std::size_t>(i)].value = std::string(value);
    return;
  }
  Line kv;
  kv.kind = Line::kKey;
  kv.name = std::string(key);
  kv.value = std::string(value);
  long s = FindSection(section);
  if (s < 0) {
    // A new section goes to the end, after a blank line like the Windows writer.
    if (!lines_.empty() && !(lines_.back().kind == Line::kOther && lines_.back().text.empty())) {
      lines_.push_back(Line{});
    }
    Line header;
    header.kind = Line::kSection;
    header.name = std::string(section);
    lines_.push_back(header);
    lines_.push_back(kv);
    return;
  }
  // After the section's last key (blank lines and comments at its end stay after it).
  std::size_t at = static_cast<std::size_t>(s) + 1;
  for (std::size_t j = at; j < lines_.size() && lines_[j].kind != Line::kSection; ++j)
    if (lines_[j].kind == Line::kKey) at = j + 1;
  lines_.insert(lines_.begin() + static_cast<long>(at), kv);
}

void IniDocument::WriteInt(std::string_view section, std::string_view key, long value) {
  WriteString(section, key, std::to_string(value));
}

}  // namespace common
