// Boards that are cleared without a guess. A player opens the first cell and then only
// what Analyse proves safe; a generator plays that player on a random layout and, where
// the play stalls, moves a mine of the undecided frontier to a free cell that no open
// number sees, so that what the player already opened stays safe and the play goes on.
#include <algorithm>
#include <utility>

#include "analyser.h"

namespace solver {
namespace {

using detail::ForEachNeighbour;

bool ValidLayout(int width, int height, const std::vector<uint8_t>& cells) {
  return width > 0 && height > 0 &&
         static_cast<long long>(width) * height == static_cast<long long>(cells.size());
}

std::vector<int8_t> Numbers(int width, int height, const std::vector<uint8_t>& mines) {
  std::vector<int8_t> numbers(mines.size(), 0);
  for (int i = 0; i < static_cast<int>(mines.size()); ++i)
    if (mines[i]) ForEachNeighbour(width, height, i, [&](int j) { ++numbers[j]; });
  return numbers;
}

// The player who never guesses, on a layout it can be told to change.
class Player {
 public:
  Player(int width, int height, std::vector<uint8_t> mines)
      : width_(width), height_(height), mines_(std::move(mines)) {
    numbers_ = Numbers(width_, height_, mines_);
    view_.width = width_;
    view_.height = height_;
    view_.cells.assign(mines_.size(), kClosed);
    for (uint8_t m : mines_) {
      view_.mines += m != 0;
      safeLeft_ += m == 0;
    }
  }

  // Opens `first`, then plays on; true when every safe cell is open.
  bool Start(int first) {
    if (mines_[first]) return false;
    Open(first);
    return Play();
  }

  // Opens what Analyse proves safe, flags what it proves mines, until the board is clear
  // (true) or nothing more is proved (false).
  bool Play() {
    while (safeLeft_ > 0) {
      analyser_.Run(view_, {}, analysis_);
      if (!analysis_.consistent || analysis_.safe.empty()) return false;
      for (int m : analysis_.mines) view_.cells[m] = kFlag;
      for (int s : analysis_.safe) {
        if (mines_[s]) return false;  // a wrong proof: never clear on it
        Open(s);
      }
    }
    return true;
  }

  // Moves the mine at `from` (closed, not flagged) to `to` (closed, no mine); the open
  // numbers around both follow.
  void MoveMine(int from, int to) {
    mines_[from] = 0;
    mines_[to] = 1;
    auto update = [this](int cell, int delta) {
      ForEachNeighbour(width_, height_, cell, [&](int j) {
        numbers_[j] = static_cast<int8_t>(numbers_[j] + delta);
        if (view_.cells[j] >= 0) view_.cells[j] = numbers_[j];
      });
    };
    update(from, -1);
    update(to, +1);
  }

  bool IsOpen(int i) const { return view_.cells[i] >= 0; }
  bool IsClosed(int i) const { return view_.cells[i] == kClosed; }
  const std::vector<uint8_t>& mines() const { return mines_; }
  std::vector<uint8_t> TakeMines() { return std::move(mines_); }

 private:
  void Open(int first) {
    stack_.assign(1, first);
    while (!stack_.empty()) {
      const int c = stack_.back();
      stack_.pop_back();
      if (view_.cells[c] != kClosed) continue;
      view_.cells[c] = numbers_[c];
      --safeLeft_;
      if (numbers_[c] == 0)
        ForEachNeighbour(width_, height_, c, [&](int j) {
          if (view_.cells[j] == kClosed) stack_.push_back(j);
        });
    }
  }

  int width_, height_;
  std::vector<uint8_t> mines_;
  std::vector<int8_t> numbers_;
  Board view_;
  int safeLeft_ = 0;
  std::vector<int> stack_;
  detail::Analyser analyser_;
  Analysis analysis_;
};

}  // namespace

bool ClearsWithoutGuess(int width, int height, const std::vector<uint8_t>& mines, int first) {
  if (!ValidLayout(width, height, mines) || first < 0 || first >= static_cast<int>(mines.size()))
    return false;
  return Player(width, height, mines).Start(first);
}

NoGuessResult PlaceMinesNoGuess(int width, int height, int count, int first,
                                const std::vector<uint8_t>& forbidden,
                                const std::function<int(int)>& random, int max_attempts) {
  NoGuessResult result;
  if (!ValidLayout(width, height, forbidden) || first < 0 ||
      first >= static_cast<int>(forbidden.size())) {
    result.mines.assign(std::max(0, width) * std::max(0, height), 0);
    result.fallback = true;
    return result;
  }
  const int n = width * height;
  auto below = [&random](int m) { return std::clamp(random(m), 0, m - 1); };
  std::vector<int> free;
  for (int i = 0; i < n; ++i)
    if (!forbidden[i]) free.push_back(i);
  count = std::max(0, count);
  if (count > static_cast<int>(free.size())) {
    result.mines.assign(n, 0);
    for (int i : free) result.mines[i] = 1;
    result.fallback = true;
    return result;
  }
  // Enough moves to take every mine off the frontier a few times over.
  const int maxMoves = 4 * count + 64;
  std::vector<int> from, to;
  for (int attempt = 1; attempt <= max_attempts; ++attempt) {
    result.attempts = attempt;
    std::vector<uint8_t> layout(n, 0);
    for (int i = 0; i < count; ++i) {
      std::swap(free[i], free[i + below(static_cast<int>(free.size()) - i)]);
      layout[free[i]] = 1;
    }
    Player player(width, height, std::move(layout));
    bool clear = player.Start(first);
    for (int moves = 0;; ++moves) {
      if (clear) {
        // The moves changed numbers the player had already read: check the layout from the
        // first opening, and repair on from where that play stalls.
        Player check(width, height, player.mines());
        if (check.Start(first)) {
          result.mines = check.TakeMines();
          result.fallback = false;
          return result;
        }
        player = std::move(check);
      }
      if (moves == maxMoves) break;
      // Mines the open numbers see but the player cannot place, and free cells no open
      // number sees (a mine there changes nothing the player knows).
      from.clear();
      to.clear();
      for (int i = 0; i < n; ++i) {
        if (!player.IsClosed(i)) continue;
        bool seenByOpen = false;
        ForEachNeighbour(width, height, i, [&](int j) { seenByOpen |= player.IsOpen(j); });
        if (seenByOpen && player.mines()[i])
          from.push_back(i);
        else if (!seenByOpen && !player.mines()[i] && !forbidden[i])
          to.push_back(i);
      }
      if (from.empty() || to.empty()) break;
      player.MoveMine(from[below(static_cast<int>(from.size()))],
                      to[below(static_cast<int>(to.size()))]);
      clear = player.Play();
    }
    result.mines = player.TakeMines();
  }
  result.fallback = true;
  return result;
}

int ThreeBV(int width, int height, const std::vector<uint8_t>& mines) {
  if (!ValidLayout(width, height, mines)) return 0;
  const std::vector<int8_t> numbers = Numbers(width, height, mines);
  const int n = width * height;
  std::vector<uint8_t> covered(n, 0);
  std::vector<int> stack;
  int clicks = 0;
  for (int i = 0; i < n; ++i) {
    if (mines[i] || numbers[i] != 0 || covered[i]) continue;
    ++clicks;  // one opening: its zeros and the numbers around them
    covered[i] = 1;
    stack.assign(1, i);
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      ForEachNeighbour(width, height, c, [&](int j) {
        if (covered[j] || mines[j]) return;
        covered[j] = 1;
        if (numbers[j] == 0) stack.push_back(j);
      });
    }
  }
  for (int i = 0; i < n; ++i) clicks += !mines[i] && !covered[i];
  return clicks;
}

}  // namespace solver
