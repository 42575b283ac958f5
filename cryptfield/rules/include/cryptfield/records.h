// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tables of the five best times of the three standard levels. A file is five lines of
// code page 1251 text, "<tenths of a second> <name>", best first, CR LF line ends.
#include <string>
#include <string_view>
#include <vector>

namespace cryptfield {

enum class Level { kMini, kStandart, kHard, kCustom };

inline constexpr int kRecordLines = 5;

// "data\mini.txt" and so on; empty for the custom level.
std::string RecordsFileName(Level level);
// The five lines that stand in for a missing file (UTF-8).
std::vector<std::string> DefaultRecordLines(Level level);

// Leading number of a line: the decimal digits before its first blank. False when the
// line does not start that way (or the number would not fit an int).
bool LeadingNumber(std::string_view line, int* number);

// The five lines of a table read from a file's bytes. Lines that do not start with a
// number are dropped; when fewer than five good lines remain the level's default lines
// fill the rest. The table comes back in order of time.
std::vector<std::string> ParseRecords(std::string_view bytes, Level level);
std::string SerializeRecords(const std::vector<std::string>& lines);

// "12.3" -> "123": the time display without its decimal point.
std::string ScoreTextFromDisplay(std::string_view display);
// 0-based line that a time of `score` tenths takes, or -1 when it does not enter the
// table. Ties stay below the older record.
int RecordPosition(const std::vector<std::string>& lines, int score);
// Moves the lines from `pos` down by one and puts "<scoreText> <name>" at `pos`; control
// characters of the name (line breaks above all) become blanks.
void InsertRecord(std::vector<std::string>& lines, int pos, const std::string& scoreText,
                  const std::string& name);

}  // namespace cryptfield
