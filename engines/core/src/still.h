// SPDX-License-Identifier: GPL-3.0-or-later
// How long the loop may sleep while its picture stands still. A still screen is woken by
// input at once; what no input brings (a clock's next second) comes on a tick, and a
// change that came at a steady interval is expected again at that interval, so the loop
// is awake from a little before it until a little after, and shows it on time.
#pragma once

#include <cstdint>

namespace core::detail {

struct Stillness {
  std::uint64_t still_frames = 0;    // frames in a row found unchanged
  std::int64_t last_frame_us = -1;   // when the last frame was counted
  std::int64_t last_change_us = -1;  // when the picture last changed after standing still
  std::int64_t last_gap_us = 0;      // that change happened within this long before it
  std::int64_t interval_us = 0;      // between the last two such changes (0: none seen)
  std::int64_t spread_us = 0;        // how far the interval may be off
  bool steady = false;               // the last change came when it was expected
};

// Counts one frame, presented (changed) or not, at `now_us` on the loop's clock.
void CountFrame(Stillness& s, bool presented, std::int64_t now_us);

// The sleep before the next frame, 0 to keep the frame pace of `period_us`; never longer
// than `longest_us`.
std::int64_t StillWaitMicros(const Stillness& s, std::int64_t period_us, std::int64_t now_us,
                             std::int64_t longest_us);

}  // namespace core::detail
