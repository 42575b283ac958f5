// SPDX-License-Identifier: GPL-3.0-or-later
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
  Player(int width, int height, std::vector<uint8_t> mines, Options options = {})
      : width_(width), height_(height), mines_(std::move(mines)), options_(options) {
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
  // (true) or nothing more is proved (false). The rule of one number, cheap and local,
  // goes first, so that Analyse is only asked where it alone can help; everything that
  // rule proves Analyse proves too, so the outcome is the same.
  bool Play() {
    while (true) {
      OneNumberRule();
      if (safeLeft_ == 0) return true;
      analyser_.Run(view_, options_, analysis_);
      if (!analysis_.consistent || analysis_.safe.empty()) return false;
      for (int m : analysis_.mines) Flag(m);
      for (int s : analysis_.safe) {
        if (mines_[s]) return false;  // a wrong proof: never clear on it
        Open(s);
      }
    }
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
    Recheck(from);
    Recheck(to);
  }

  bool IsOpen(int i) const { return view_.cells[i] >= 0; }
  bool IsClosed(int i) const { return view_.cells[i] == kClosed; }
  bool IsFlagged(int i) const { return view_.cells[i] == kFlag; }
  bool SeenByOpen(int i) const {
    bool seen = false;
    ForEachNeighbour(width_, height_, i, [&](int j) { seen |= IsOpen(j); });
    return seen;
  }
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
      todo_.push_back(c);
      if (numbers_[c] == 0)
        ForEachNeighbour(width_, height_, c, [&](int j) {
          if (view_.cells[j] == kClosed) stack_.push_back(j);
        });
    }
  }

  void Flag(int cell) {
    view_.cells[cell] = kFlag;
    Recheck(cell);
  }

  // The open numbers around `cell` read differently now.
  void Recheck(int cell) {
    ForEachNeighbour(width_, height_, cell, [&](int j) {
      if (view_.cells[j] >= 0) todo_.push_back(j);
    });
  }

  // An open number whose flags are all its mines: the rest around it is safe; one with as
  // many closed cells as mines not flagged: they are all mines.
  void OneNumberRule() {
    while (!todo_.empty()) {
      const int c = todo_.back();
      todo_.pop_back();
      int closed = 0, flags = 0;
      ForEachNeighbour(width_, height_, c, [&](int j) {
        closed += view_.cells[j] == kClosed;
        flags += view_.cells[j] == kFlag;
      });
      const int left = numbers_[c] - flags;
      if (closed == 0 || (left != 0 && left != closed)) continue;
      ForEachNeighbour(width_, height_, c, [&](int j) {
        if (view_.cells[j] != kClosed) return;
        if (left == 0)
          Open(j);
        else
          Flag(j);
      });
    }
  }

  int width_, height_;
  std::vector<uint8_t> mines_;
  Options options_;
  std::vector<int8_t> numbers_;
  Board view_;
  int safeLeft_ = 0;
  std::vector<int> stack_;
  std::vector<int> todo_;  // open numbers to read again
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
    result.fallback = true;
    return result;
  }
  const int n = width * height;
  auto below = [&random](int m) { return std::clamp(random(m), 0, m - 1); };
  // The first cell never holds a mine, whatever the caller forbids.
  std::vector<uint8_t> allowed(n);
  std::vector<int> free;
  for (int i = 0; i < n; ++i) {
    allowed[i] = !forbidden[i] && i != first;
    if (allowed[i]) free.push_back(i);
  }
  count = std::max(0, count);
  if (count > static_cast<int>(free.size())) {
    result.mines.assign(n, 0);
    for (int i : free) result.mines[i] = 1;
    result.fallback = true;
    return result;
  }
  // Enough moves to take every mine off the frontier a few times over; moves next to the
  // open region seldom help, a few are worth a try.
  const int maxMoves = 4 * count + 64;
  constexpr int kNearMoves = 8;
  // A position that needs a long enumeration is better changed than solved: the generator's
  // player gets a tighter bound. It proves less than ClearsWithoutGuess's, never more, so a
  // layout it clears, that one clears too.
  constexpr Options kOptions{100'000};
  std::vector<int> from, to, near;
  for (int attempt = 1; attempt <= std::max(1, max_attempts); ++attempt) {
    result.attempts = attempt;
    std::vector<uint8_t> layout(n, 0);
    for (int i = 0; i < count; ++i) {
      std::swap(free[i], free[i + below(static_cast<int>(free.size()) - i)]);
      layout[free[i]] = 1;
    }
    Player player(width, height, std::move(layout), kOptions);
    bool clear = player.Start(first);
    bool fromFirst = true;  // the play went from the first opening on the layout as it is
    int nearMoves = 0;
    for (int moves = 0;; ++moves) {
      if (clear && !fromFirst) {
        // The moves changed numbers the player had already read: check the layout from the
        // first opening, and repair on from where that play stalls.
        Player check(width, height, player.mines(), kOptions);
        clear = check.Start(first);
        player = std::move(check);
      }
      if (clear) {
        result.mines = player.TakeMines();
        result.fallback = false;
        return result;
      }
      if (moves == maxMoves) break;
      // Mines the open numbers see but the player cannot place, and free cells no open
      // number sees: a mine moved there changes what the player reads, not what it knows.
      // Failing those, a few times free closed cells next to the open region.
      from.clear();
      to.clear();
      near.clear();
      for (int i = 0; i < n; ++i) {
        if (!player.IsClosed(i)) continue;
        const bool seen = player.SeenByOpen(i);
        if (seen && player.mines()[i])
          from.push_back(i);
        else if (!player.mines()[i] && allowed[i])
          (seen ? near : to).push_back(i);
      }
      if (to.empty() && nearMoves++ < kNearMoves) to.swap(near);
      // Otherwise a flag that walls the open region in, or a free cell inside it: the move
      // then changes what the player knows, and the play starts over on the new layout.
      bool replay = false;
      if (from.empty()) {
        replay = true;
        for (int i = 0; i < n; ++i)
          if (player.IsFlagged(i) && player.SeenByOpen(i)) from.push_back(i);
      }
      if (to.empty()) {
        replay = true;
        for (int i = 0; i < n; ++i)
          if (player.IsOpen(i) && allowed[i]) to.push_back(i);
      }
      if (from.empty() || to.empty()) break;
      const int mine = from[below(static_cast<int>(from.size()))];
      const int cell = to[below(static_cast<int>(to.size()))];
      if (replay) {
        std::vector<uint8_t> layout = player.TakeMines();
        layout[mine] = 0;
        layout[cell] = 1;
        player = Player(width, height, std::move(layout), kOptions);
        clear = player.Start(first);
      } else {
        player.MoveMine(mine, cell);
        clear = player.Play();
      }
      fromFirst = replay;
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
