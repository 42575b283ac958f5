// SPDX-License-Identifier: GPL-3.0-or-later
#include "loco_z47/scores.h"

#include <limits>

#include "common/i18n.h"

namespace loco_z47 {

using common::i18n::Fill;
using common::i18n::Tr;
using common::i18n::TrN;

// Keeps the table of top scores and turns it into text and back, as a name line followed by a
// points line for each entry. InsertScore opens a line for typing by setting its editing flag, and
// FinishEditing closes it by clearing the flag and adding kEndMark to the name. SerializeScores
// runs FinishEditing itself and leaves the mark out of the text. ParseScores drives a ScoreReader,
// which holds the position and line number, through the entries in order.
int InsertScore(TTopLines& lines, std::int32_t score) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (score > lines[i].points && (i == 0 || score < lines[i - 1].points)) {
      // Runs from the bottom up so that each line is copied before it is overwritten; the lowest
      // one drops out.
      for (std::size_t k = lines.size() - 1; k > i; --k) lines[k] = lines[k - 1];
      lines[i] = TTopLine{};
      lines[i].points = score;
      lines[i].editing = true;
      // In a table out of order (a file edited by hand) a later line could match too.
      return static_cast<int>(i);
    }
  }
  return -1;
}

void FinishEditing(TTopLines& lines) {
  for (TTopLine& line : lines) {
    if (!line.editing) continue;
    line.editing = false;
    line.name += kEndMark;
  }
}

namespace {

// Reads the way the game's runtime reads text files: a name is the rest of its line;
// points skip blanks and line breaks, end at the next blank, and the rest of their line
// is dropped. LF, CR LF and a lone CR all end a line.
class ScoreReader {
 public:
  explicit ScoreReader(std::string_view text) : text_(text) {}

  std::string ReadLine() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    std::string line(text_.substr(start, pos_ - start));
    SkipLineEnd();
    return line;
  }

  void SkipRestOfLine() { ReadLine(); }

  // False at the end of the text or when the token is no whole number in range.
  bool ReadPoints(std::int32_t& points, std::string* token) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) {
      // The CR of a CR LF pair is passed over here and its LF does the counting, so the pair adds
      // one line, not two.
      if (text_[pos_] == '\n' || (text_[pos_] == '\r' && Peek(1) != '\n')) ++line_;
      ++pos_;
    }
    // Leaves the token untouched, and ParseScores tells the end of the file from a bad number by
    // the empty token.
    if (pos_ >= text_.size()) return false;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    *token = std::string(text_.substr(start, pos_ - start));
    return ParseInt(*token, points);
  }

  int line() const { return line_; }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  static bool IsBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

  char Peek(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  void SkipLineEnd() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
  }

  static bool ParseInt(std::string_view s, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    long long value = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      value = value * 10 + (s[i] - '0');
      // Lets 2147483648 through, one above the maximum, because with a minus sign it is the valid
      // minimum; without the sign the range check below refuses it. Stopping here also keeps a
      // long row of digits from overflowing value.
      if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
        return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
      return false;
    out = static_cast<std::int32_t>(value);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

std::string Shown(const std::string& token) {
  std::string out;
  for (char ch : token) {
    if (out.size() >= 24) {
      out += "...";
      break;
    }
    const auto u = static_cast<unsigned char>(ch);
    out += (u >= 0x20 && u < 0x7f) ? ch : '?';
  }
  return out;
}

}  // namespace

// Fills a local table and copies it out only after the last entry, so on failure the caller's
// lines stay as they were. The error pointer may be null.
bool ParseScores(std::string_view text, TTopLines& lines, std::string* error) {
  TTopLines read;
  ScoreReader reader(text);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const int entry = static_cast<int>(i) + 1;
    if (reader.AtEnd()) {
      if (error)
        *error = i == 0 ? Tr("the file is empty")
                        : Fill(TrN("the file ends after %1 of its 5 entries",
                                   "the file ends after %1 of its 5 entries", static_cast<long>(i)),
                               {std::to_string(i)});
      return false;
    }
    read[i].name = reader.ReadLine();
    std::string token;
    if (!reader.ReadPoints(read[i].points, &token)) {
      if (error) {
        // ReadPoints stops at the end of the token, before any line break, so line() still names
        // the line that holds it.
        const std::string line = std::to_string(reader.line()), number = std::to_string(entry);
        *error =
            token.empty()
                ? Fill(Tr("line %1: the file ends before the points of entry %2"), {line, number})
                : Fill(Tr("line %1: the points of entry %2 (\"%3\") are not a whole number"),
                       {line, number, Shown(token)});
      }
      return false;
    }
    reader.SkipRestOfLine();
  }
  lines = read;
  return true;
}

// Changes the caller's table too: a name still being typed is closed as it stands.
std::string SerializeScores(TTopLines& lines) {
  FinishEditing(lines);
  std::string out;
  for (const TTopLine& line : lines) {
    std::string_view name = line.name;
    if (!name.empty() && name.back() == kEndMark) name.remove_suffix(1);
    out.append(name);
    out += "\r\n";
    out += std::to_string(line.points);
    out += "\r\n";
  }
  return out;
}

}  // namespace loco_z47
