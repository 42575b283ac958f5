// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/level_files.h"

#include <cstdint>
#include <optional>

#include "common/i18n.h"

namespace minebot {
namespace {

using common::i18n::Fill;
using common::i18n::Tr;

// The line-oriented number reader: a number skips blanks and line ends before it; the
// end of a line read skips the rest of that line.
class NumberReader {
 public:
  enum class Status { kOk, kEnd, kGarbled };

  explicit NumberReader(std::string_view text) : text_(text) {}

  // Sets value only on kOk. A number has to be followed by a blank or the end of the text, so
  // "12a" is garbled. Line ends count as blanks, so a row of numbers may run over several lines.
  Status Read(std::int32_t& value) {
    while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
    if (pos_ >= text_.size()) return Status::kEnd;
    bool negative = false;
    if (text_[pos_] == '+' || text_[pos_] == '-') negative = text_[pos_++] == '-';
    std::int64_t n = 0;
    std::size_t digits = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      n = n * 10 + (text_[pos_++] - '0');
      // Checked at each digit, so n cannot overflow however many follow. 2147483648 gets through
      // here because its negative fits in 32 bits; without the minus sign it is refused below.
      if (n > 0x80000000LL) return Status::kGarbled;
      ++digits;
    }
    if (digits == 0) return Status::kGarbled;
    if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ')
      return Status::kGarbled;
    if (negative) n = -n;
    if (n > 0x7FFFFFFFLL) return Status::kGarbled;
    value = static_cast<std::int32_t>(n);
    return Status::kOk;
  }

  // Read stops on the character after the number, so when the number ends its line this passes
  // only that line end.
  void SkipLine() {
    std::size_t end = text_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
  }

  // The rest of the current line, without its line end; false at the end of the text.
  bool Line(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end < text_.size() ? end + 1 : end;
    return true;
  }

 private:
  // A view: the text has to outlive the reader and the lines taken from it.
  std::string_view text_;
  std::size_t pos_ = 0;
};

LoadResult Fail(std::string message) {
  return LoadResult{false, std::move(message)};
}

// Reads `count` numbers of one line, then skips the rest of it.
std::optional<std::string> ReadLine(NumberReader& in, std::int32_t* values, int count,
                                    std::string_view what) {
  for (int i = 0; i < count; ++i) {
    switch (in.Read(values[i])) {
      case NumberReader::Status::kOk:
        break;
      case NumberReader::Status::kEnd:
        return Fill(Tr("файл уровня обрывается (%1)"), {Tr(what)});
      case NumberReader::Status::kGarbled:
        return Fill(Tr("в файле уровня испорчено число (%1)"), {Tr(what)});
    }
  }
  in.SkipLine();
  return std::nullopt;
}

}  // namespace

// Reads in file order the size, the rows, the robot's cell, the time, and the count and list of
// opened cells. Everything goes into local values first, so a failure leaves field as it was.
LoadResult LoadLevelFromText(TField& field, std::string_view text) {
  NumberReader in(text);
  std::int32_t size[2];
  if (auto e = ReadLine(in, size, 2, "размер")) return Fail(*e);
  // Only the low byte counts: 256 becomes 0 and is refused, and the grid cannot exceed 255 x 255 =
  // 65,025 cells.
  const int width = static_cast<std::uint8_t>(size[0]);
  const int height = static_cast<std::uint8_t>(size[1]);
  if (width == 0 || height == 0) return Fail(Tr("у уровня нулевая ширина или высота"));

  std::vector<FieldCell> grid(static_cast<std::size_t>(width * height));
  std::vector<std::int32_t> row(static_cast<std::size_t>(width));
  // The first row in the file is the top one, with the highest y.
  for (int y = height - 1; y >= 0; --y) {
    if (auto e = ReadLine(in, row.data(), width, "клетки")) return Fail(*e);
    for (int x = 0; x < width; ++x) {
      // Stored column by column: with a height of 4, cell (2, 1) has index 9.
      FieldCell& cell = grid[static_cast<std::size_t>(x * height + y)];
      cell.cellKind = static_cast<std::uint8_t>(row[static_cast<std::size_t>(x)]);
      // Pads and exits start opened, because Passable lets the robot onto opened cells only.
      cell.isOpened = cell.cellKind == kPad || cell.cellKind == kExit;
    }
  }

  std::int32_t robot[2];
  if (auto e = ReadLine(in, robot, 2, "робот")) return Fail(*e);
  // UpdateField indexes the grid with this cell without a check of its own, so a bad one has to
  // stop the load.
  if (robot[0] < 0 || robot[1] < 0 || robot[0] >= width || robot[1] >= height)
    return Fail(Tr("робот стоит за краем уровня"));
  std::int32_t time = 0;
  if (auto e = ReadLine(in, &time, 1, "время")) return Fail(*e);
  std::int32_t extra = 0;
  if (auto e = ReadLine(in, &extra, 1, "открытые клетки")) return Fail(*e);
  const int extraCount = static_cast<std::uint8_t>(extra);
  for (int i = 0; i < extraCount; ++i) {
    std::int32_t xy[2];
    if (auto e = ReadLine(in, xy, 2, "открытые клетки")) return Fail(*e);
    const int x = static_cast<std::uint8_t>(xy[0]);
    const int y = static_cast<std::uint8_t>(xy[1]);
    // Unlike the robot's cell, an opened cell outside the field is skipped and the load goes on.
    if (x < width && y < height) grid[static_cast<std::size_t>(x * height + y)].isOpened = 1;
  }

  // Everything else starts afresh: the result of the level before and the place of the
  // field on the screen (a level played again stays where it was) carry over.
  TField fresh;
  fresh.grid = std::move(grid);
  fresh.gridWidth = width;
  fresh.gridHeight = height;
  fresh.robotX = robot[0];
  fresh.robotY = robot[1];
  fresh.timeTotal = time;
  fresh.timeLeft = time;
  fresh.levelWon = field.levelWon;
  fresh.levelScore = field.levelScore;
  fresh.originX = field.originX;
  fresh.originY = field.originY;
  ComputeNearMines(fresh);
  field = std::move(fresh);
  return {};
}

// Changes out only on success. Fewer lines than the announced count are no error in themselves;
// what is required is kTileCount entries, each named except the one at kTileUnused.
LoadResult ParseTileList(std::string_view text, TileList& out) {
  NumberReader in(text);
  std::int32_t count = 0;
  if (in.Read(count) != NumberReader::Status::kOk)
    return Fail(Tr("список текстур поля испорчен: нет их числа"));
  in.SkipLine();
  TileList list;
  std::string_view line;
  for (std::int32_t i = 0; i < count && in.Line(line); ++i) {
    // Files written on Windows end their lines with CR; trailing blanks name no file there.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    // An empty line is kept as an empty path, so the paths after it keep their positions.
    list.paths.emplace_back(line);
  }
  // The size is settled first, because the loop below indexes the list.
  bool complete = list.paths.size() >= static_cast<std::size_t>(kTileCount);
  for (int i = 0; complete && i < kTileCount; ++i)
    if (i != kTileUnused && list.paths[static_cast<std::size_t>(i)].empty()) complete = false;
  if (!complete)
    return Fail(
        Fill(Tr("список текстур поля называет меньше %1 текстур"), {std::to_string(kTileCount)}));
  out = std::move(list);
  return {};
}

}  // namespace minebot
