// SPDX-License-Identifier: GPL-3.0-or-later
#include "still.h"

#include <algorithm>
#include <cstdlib>

namespace core::detail {

namespace {
constexpr std::uint64_t kStillFrames = 30;  // half a second at 60 frames/s
// Once changes come at a steady interval, the picture is known to stand still between them.
constexpr std::uint64_t kSteadyStillFrames = 3;
}  // namespace

void CountFrame(Stillness& s, bool presented, std::int64_t now_us) {
  // The ticks that changed this frame ran after the last frame was drawn.
  const std::int64_t gap = s.last_frame_us >= 0 ? now_us - s.last_frame_us : 0;
  s.last_frame_us = now_us;
  if (!presented) {
    ++s.still_frames;
    return;
  }
  // Only a change that ends a still spell can be told from the motion of the screen.
  if (s.still_frames >= (s.steady ? kSteadyStillFrames : kStillFrames)) {
    const std::int64_t interval = s.last_change_us >= 0 ? now_us - s.last_change_us : 0;
    s.steady = s.interval_us > 0 && interval > 0 &&
               std::abs(interval - s.interval_us) <= s.spread_us + gap + s.last_gap_us;
    s.interval_us = interval;
    s.spread_us = gap + s.last_gap_us;
    s.last_change_us = now_us;
    s.last_gap_us = gap;
  } else
    s.steady = false;  // moving again
  s.still_frames = 0;
}

std::int64_t StillWaitMicros(const Stillness& s, std::int64_t period_us, std::int64_t now_us,
                             std::int64_t longest_us) {
  const std::uint64_t still = s.steady ? kSteadyStillFrames : kStillFrames;
  if (s.still_frames < still || period_us <= 0) return 0;
  // The wait grows with the stillness.
  std::int64_t wait = std::min<std::int64_t>(
      static_cast<std::int64_t>(s.still_frames - still + 2) * period_us, longest_us);
  if (s.interval_us > 0) {
    const std::int64_t due = s.last_change_us + s.interval_us;
    const std::int64_t from = due - s.spread_us - period_us;
    const std::int64_t until = due + s.spread_us + 2 * period_us;
    if (now_us >= from && now_us <= until) return 0;
    if (now_us < from) wait = std::min(wait, from - now_us);
  }
  return wait;
}

}  // namespace core::detail
