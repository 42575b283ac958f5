// SPDX-License-Identifier: GPL-3.0-or-later
// The still loop's sleep, driven over simulated time: a picture that a clock changes is
// shown on time once its interval is known, and a still or stopped picture lets the loop
// sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "still.h"

namespace {

using core::detail::CountFrame;
using core::detail::Stillness;
using core::detail::StillWaitMicros;

constexpr std::int64_t kPeriod = 1000000 / 60;
constexpr std::int64_t kLongest = 200000;

struct Outcome {
  std::int64_t worst_late_us = 0;  // of the changes after the first `learn` of them
  int frames_in_last_5s = 0;       // frames drawn (the loop's wakes) in the last five seconds
  bool slept = false;
};

// `version(t)` is what the picture shows at time t; the loop draws a frame, sleeps as the
// planner says (or keeps the pace), and draws again. Each change's lateness is the time
// from the change to the frame that showed it.
Outcome Drive(const std::function<std::int64_t(std::int64_t)>& version,
              const std::function<std::int64_t(std::int64_t)>& changed_at, int seconds, int learn) {
  Outcome out;
  Stillness s;
  std::int64_t shown = version(0);
  int changes = 0;
  const std::int64_t end = std::int64_t{seconds} * 1000000;
  for (std::int64_t now = 0; now < end;) {
    const std::int64_t v = version(now);
    const bool presented = v != shown;
    if (presented && ++changes > learn)
      out.worst_late_us = std::max(out.worst_late_us, now - changed_at(now));
    shown = v;
    CountFrame(s, presented, now);
    if (now >= end - 5000000) ++out.frames_in_last_5s;
    const std::int64_t wait = StillWaitMicros(s, kPeriod, now, kLongest);
    EXPECT_LE(wait, kLongest);
    out.slept = out.slept || wait > 0;
    now += wait > 0 ? wait : kPeriod;
  }
  return out;
}

TEST(StillLoop, ShowsAClocksChangesOnTimeAndSleepsBetweenThem) {
  struct Case {
    std::string name;
    std::int64_t every_us;
    int most_frames;  // in five seconds, against 300 at the frame pace
  };
  for (const Case& c : {Case{"a second", 1000000, 100}, Case{"2.5 s", 2500000, 60},
                        Case{"just over half a second", 600000, 150}}) {
    SCOPED_TRACE(c.name);
    const auto version = [&](std::int64_t t) { return t / c.every_us; };
    const auto changed_at = [&](std::int64_t t) { return t / c.every_us * c.every_us; };
    const Outcome o = Drive(version, changed_at, 30, 2);
    // Awake at the frame pace around each change: shown by the next frame.
    EXPECT_LE(o.worst_late_us, kPeriod) << "late by " << o.worst_late_us << " us";
    // ...and asleep between them: far fewer wakes than 60 a second.
    EXPECT_LE(o.frames_in_last_5s, c.most_frames);
  }
}

TEST(StillLoop, SleepsOnAStillOrStoppedPictureAndKeepsThePaceOfMotion) {
  // Nothing changes: the waits grow to the longest.
  Outcome still = Drive([](std::int64_t) { return 0; }, [](std::int64_t) { return 0; }, 10, 0);
  EXPECT_LE(still.frames_in_last_5s, 5 * 1000000 / kLongest + 1);
  // A clock that stops after ten seconds: the expected change that does not come costs a
  // few frames, then the loop sleeps as long as on any still picture.
  Outcome stopped = Drive([](std::int64_t t) { return std::min<std::int64_t>(t / 1000000, 10); },
                          [](std::int64_t t) { return t / 1000000 * 1000000; }, 20, 0);
  EXPECT_LE(stopped.frames_in_last_5s, 5 * 1000000 / kLongest + 1);
  // Every frame moves: the loop never sleeps.
  std::int64_t frame = 0;
  Outcome moving =
      Drive([&](std::int64_t) { return ++frame; }, [](std::int64_t t) { return t; }, 5, 0);
  EXPECT_FALSE(moving.slept);
}

}  // namespace
