// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loop's one way in from the outside world: the clock and the input events. The
// loop reads nothing else, so a journal that wraps the source has all a play depends
// on: recording, it passes the source through and writes what passes; replaying, it
// reads the same from its file and the live source is left alone.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace core::detail {

class Source {
 public:
  using Handler = std::function<void(const SDL_Event&)>;
  virtual ~Source() = default;

  // The core clock, in milliseconds.
  virtual std::uint64_t Now() = 0;
  // The window opened at this size (logical pixels).
  virtual void Opened(int width, int height) = 0;
  // The loop starts: the clock time it starts from.
  virtual std::uint64_t Start() = 0;
  // One iteration's input: hands its events to `handle` in order, the clock standing at
  // each event's time, then returns the iteration's time; none when the source has
  // ended (a replay past its last iteration).
  virtual std::optional<std::uint64_t> Next(const Handler& handle) = 0;
  // The iteration's frame is drawn and about to be presented.
  virtual void Drawn() = 0;
  // The frame is done (`presented`, or found unchanged): waits until the next iteration
  // is due.
  virtual void Wait(bool presented) = 0;
};

}  // namespace core::detail

namespace core::journal::detail {

// The source the loop reads: `live` itself, or the journal's recorder around it, or the
// journal's replay in its place.
core::detail::Source& Wrap(core::detail::Source& live);

}  // namespace core::journal::detail
