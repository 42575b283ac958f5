// SPDX-License-Identifier: GPL-3.0-or-later
#include "cryptfield/records.h"

#include <algorithm>

#include "common/cp1251.h"

namespace cryptfield {

std::string RecordsFileName(Level level) {
  switch (level) {
    case Level::kMini:
      return "data\\mini.txt";
    case Level::kStandart:
      return "data\\standart.txt";
    case Level::kHard:
      return "data\\hard.txt";
    case Level::kCustom:
      break;
  }
  return {};
}

std::vector<std::string> DefaultRecordLines(Level level) {
  switch (level) {
    case Level::kMini:
      return {"250 bot", "280 bot", "300 bot", "350 bot", "400 bot"};
    case Level::kStandart:
      return {"2000 bot", "2200 bot", "2300 bot", "2500 bot", "3000 bot"};
    case Level::kHard:
      return std::vector<std::string>(kRecordLines, "9999 bot");
    case Level::kCustom:
      break;
  }
  return {};
}

bool LeadingNumber(std::string_view line, int* number) {
  std::size_t end = line.find(' ');
  std::string_view digits = line.substr(0, end);
  // Nine digits always fit an int; longer times cannot come from the clock.
  if (digits.empty() || digits.size() > 9) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *number = value;
  return true;
}

std::vector<std::string> ParseRecords(std::string_view bytes, Level level) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size() && static_cast<int>(lines.size()) < kRecordLines) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    int number;
    if (LeadingNumber(line, &number)) lines.push_back(common::Cp1251ToUtf8(line));
    // CR LF, LF and a lone CR all end a line.
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  if (static_cast<int>(lines.size()) < kRecordLines) {
    std::vector<std::string> defaults = DefaultRecordLines(level);
    if (defaults.empty()) defaults.assign(kRecordLines, "0 ");
    for (std::size_t i = lines.size(); i < defaults.size(); ++i) lines.push_back(defaults[i]);
  }
  // The check after a victory relies on the order of the table; a file put together by
  // hand, or the defaults filling a short one, may break it.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    int na = 0, nb = 0;
    LeadingNumber(a, &na);
    LeadingNumber(b, &nb);
    return na < nb;
  });
  return lines;
}

std::string SerializeRecords(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += common::Utf8ToCp1251(line);
    out += "\r\n";
  }
  return out;
}

std::string ScoreTextFromDisplay(std::string_view display) {
  std::string text(display);
  if (text.size() >= 2) text.erase(text.size() - 2, 1);
  return text;
}

int RecordPosition(const std::vector<std::string>& lines, int score) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int number;
    if (LeadingNumber(lines[i], &number) && number > score) return static_cast<int>(i);
  }
  return -1;
}

void InsertRecord(std::vector<std::string>& lines, int pos, const std::string& scoreText,
                  const std::string& name) {
  if (pos < 0 || pos >= static_cast<int>(lines.size())) return;
  for (int i = static_cast<int>(lines.size()) - 1; i > pos; --i) lines[i] = lines[i - 1];
  // A name pasted into the edit field may carry line breaks, which would split the line
  // in the file and make its tail a record of its own.
  std::string oneLine = name;
  for (char& ch : oneLine)
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  lines[pos] = scoreText + " " + oneLine;
}

}  // namespace cryptfield
