// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five-line score table and its file "top.txt": ten lines ending in CR LF, a name
// and then its points for each line, best first.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace loco_z47 {

// A finished name ends with this mark; a name of the mark alone is shown as "Anonymous".
inline constexpr char kEndMark = '\0';
inline constexpr int kNameMaxChars = 10;
inline constexpr const char* kScoresFile = "top.txt";

struct TTopLine {
  std::string name;
  std::int32_t points = 0;
  bool editing = false;
  float nameWidth = 0;  // kept by the menu, from the font
  bool operator==(const TTopLine&) const = default;
};
using TTopLines = std::array<TTopLine, 5>;

// Enters a score that beats a line and is below the one above it; the entered line is
// being typed (start the text input for it). Returns its index, or -1.
int InsertScore(TTopLines& lines, std::int32_t score);

// Every line being typed stops, its name closed by the end mark.
void FinishEditing(TTopLines& lines);

// Reads a whole file's text into `lines`. On failure `lines` stay as they were and
// `error` says what is wrong and where.
bool ParseScores(std::string_view text, TTopLines& lines, std::string* error = nullptr);
// Stops any entry first, then writes names without their end mark.
std::string SerializeScores(TTopLines& lines);

}  // namespace loco_z47
