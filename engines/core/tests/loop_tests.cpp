// SPDX-License-Identifier: GPL-3.0-or-later
// The loop and its fixed-step timers, driven by the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"

namespace {

// Runs the loop headless; every iteration the hook advances the clock by the next
// entry of `steps` and the loop quits when they are used up.
void RunWithSteps(const std::vector<int>& steps, const core::LoopCallbacks& callbacks = {}) {
  core::SetHeadless(true);
  core::SetScreenOptions({64, 48});
  std::size_t i = 0;
  core::SetIterationHook([&] {
    if (i == steps.size()) {
      core::Quit();
      return;
    }
    core::AdvanceClock(static_cast<std::uint64_t>(steps[i++]));
  });
  core::Run(callbacks);
  core::SetIterationHook({});
}

std::vector<int> Repeat(int step, int total) {
  return std::vector<int>(total / step, step);
}

struct TimerCase {
  int interval;
  std::vector<int> steps;
  int expected;
};

TEST(Timers, FireOncePerIntervalOfElapsedTime) {
  const TimerCase cases[] = {
      {11, Repeat(16, 1600), 145},     // krt: 1600 / 11
      {25, Repeat(16, 1600), 64},      // minebot
      {10, Repeat(16, 1600), 160},     // loco
      {10, Repeat(1, 100), 10},        // iterations shorter than the interval
      {10, Repeat(3, 99), 9},          // 99 ms: the 10th is not due yet
      {25, {250, 250, 250, 250}, 40},  // long frames, each within the cap
  };
  for (const auto& c : cases) {
    int fired = 0;
    RunWithSteps(c.steps, {.init = [&] { core::AddTimer([&] { ++fired; }, c.interval); }});
    EXPECT_EQ(fired, c.expected) << "interval " << c.interval;
  }
}

TEST(Timers, ATimerAddedBeforeTheLoopRunsInIt) {
  int fired = 0;
  core::AddTimer([&] { ++fired; }, 10);
  RunWithSteps(Repeat(10, 100));
  EXPECT_EQ(fired, 10);
}

TEST(Timers, CatchUpAfterAStallStopsAtTheCap) {
  int fast = 0, slow = 0;
  core::SetCatchUpCap(250);
  // A 5 s stall in the middle of normal 10 ms iterations.
  std::vector<int> steps = Repeat(10, 100);
  steps.push_back(5000);
  for (int s : Repeat(10, 100)) steps.push_back(s);
  RunWithSteps(steps, {.init = [&] {
                 core::AddTimer([&] { ++fast; }, 10);
                 core::AddTimer([&] { ++slow; }, 25);
               }});
  EXPECT_EQ(fast, 10 + 25 + 10);  // 250 ms of the stall caught up, the rest dropped
  EXPECT_EQ(slow, (100 + 250 + 100) / 25);
}

TEST(Timers, DifferentIntervalsInterleaveInTimeOrder) {
  std::string order;
  RunWithSteps({30}, {.init = [&] {
                 core::AddTimer([&] { order += 'a'; }, 10);
                 core::AddTimer([&] { order += 'b'; }, 15);
               }});
  // a@10 b@15 a@20 a@30 b@30 (a is older, so first on a tie)
  EXPECT_EQ(order, "abaab");
}

TEST(Timers, CallbacksMayChangeTimersAndQuit) {
  int self_removing = 0, added = 0, after_quit = 0, toggled = 0;
  core::TimerId self = 0, toggle = 0;
  int quitter = 0;
  RunWithSteps(Repeat(10, 1000), {.init = [&] {
                 self = core::AddTimer(
                     [&] {
                       if (++self_removing == 3) {
                         core::RemoveTimer(self);
                         core::AddTimer([&] { ++added; }, 10);
                       }
                     },
                     10);
                 toggle = core::AddTimer([&] { ++toggled; }, 10, false);
                 core::AddTimer(
                     [&] {
                       ++quitter;
                       if (quitter == 5) core::SetTimerActive(toggle, true);
                       if (quitter == 10) core::Quit();
                     },
                     10);
                 // Same interval, younger: due at the same times but after the quitter.
                 core::AddTimer([&] { ++after_quit; }, 10);
               }});
  EXPECT_EQ(self_removing, 3);
  EXPECT_EQ(quitter, 10);
  EXPECT_EQ(added, 6);    // added at 30 ms: 40..90; at 100 it comes after the quitter
  EXPECT_EQ(toggled, 5);  // active from 50 ms: 60..100 (older than the quitter)
  EXPECT_EQ(after_quit, 9);
}

TEST(Loop, CallsInitFramesAndShutdownInOrderThenClosesEverything) {
  std::string log;
  core::TextureId tex = 0;
  core::SetFrameCap(60);
  RunWithSteps({16, 16, 16}, {.init =
                                  [&] {
                                    log += 'i';
                                    std::uint32_t px = 0xFFFFFFFF;
                                    tex = core::CreateTextureFromPixels(1, 1, &px);
                                  },
                              .frame = [&] { log += 'f'; },
                              .shutdown =
                                  [&] {
                                    log += 's';
                                    EXPECT_TRUE(core::IsOpen());
                                  }});
  EXPECT_EQ(log, "ifffs");
  EXPECT_NE(tex, 0u);
  EXPECT_FALSE(core::IsOpen());
  EXPECT_FALSE(core::TextureExists(tex));
  EXPECT_EQ(core::TextureWidth(tex), 0);
  // A second game in the same process starts from scratch.
  int fired = 0;
  RunWithSteps(Repeat(10, 50), {.init = [&] { core::AddTimer([&] { ++fired; }, 10); }});
  EXPECT_EQ(fired, 5);
}

TEST(Loop, QuitDuringInitEndsWithoutFrames) {
  int frames = 0;
  bool shut = false;
  RunWithSteps(
      Repeat(10, 100),
      {.init = [] { core::Quit(); }, .frame = [&] { ++frames; }, .shutdown = [&] { shut = true; }});
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(shut);
}

}  // namespace
