// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's loop, procedures, timers and per-update input, driven like a game.
#include <vector>

#include "zetra_test.h"

namespace {

using core::MouseButton;
using core::testing::GameSession;
using namespace zetra;

// What the procedures saw; reset by each test. (The engine takes plain function
// pointers, so the procedures keep their notes here.)
struct Seen {
  int inits = 0, frames = 0, shutdowns = 0, ticks = 0;
  int frames_before_init = 0;
  int interval = 25;
  ZE_Timer* timer = nullptr;
  // Per-update input.
  int press[3] = {}, click[3] = {}, dbl[3] = {}, held_ticks = 0;
  int moves = 0, wheel_up = 0, wheel_down = 0, esc = 0, esc_held = 0;
  std::vector<int> last_press;
} seen;

void Init() {
  ++seen.inits;
}
void Frame() {
  if (!seen.inits) ++seen.frames_before_init;
  ++seen.frames;
}
void Shutdown() {
  ++seen.shutdowns;
}
void Count() {
  ++seen.ticks;
}
void Watch() {
  ++seen.ticks;
  for (int b = 0; b < 3; ++b) {
    seen.press[b] += Mouse_Press(b);
    seen.click[b] += Mouse_Click(b);
    seen.dbl[b] += Mouse_DblClick(b);
  }
  seen.held_ticks += Mouse_Down(1) && MouseEx_Down(1);
  seen.moves += Mouse_Move();
  seen.wheel_up += Mouse_WheelUp();
  seen.wheel_down += Mouse_WheelDown();
  seen.esc += Key_Press(27);
  seen.esc_held += Key_Down(27);
  if (Key_LastPress() && (seen.last_press.empty() || seen.last_press.back() != Key_LastPress()))
    seen.last_press.push_back(Key_LastPress());
}

// A game entry: a 320 x 240 window, the three procedures, one update timer.
int Game(ZE_Procedure update, int interval, bool active) {
  if (!LoadZetraFile(ZETRA_SO)) return 2;
  ZE_RegProcedure(ZE_PROC_INIT, Init);
  ZE_RegProcedure(ZE_PROC_FRAME, Frame);
  ZE_RegProcedure(ZE_PROC_SHUTDOWN, Shutdown);
  seen.timer = Timer_Create(update, interval, active);
  ZE_SetScreenOptions(320, 240, 32, 0, 0, 0);
  ZE_SetWndName("\xD2\xE8\xF5\xE0\xFF \xF8\xE0\xF5\xF2\xE0");  // "Тихая шахта"
  return ZE_Init(16, 0);
}

// The game with its update timer, what the procedures saw reset; the test starts it.
GameSession NewGame(ZE_Procedure update, int interval = 25, bool active = true) {
  seen = {};
  return GameSession([=] { return Game(update, interval, active); });
}

TEST(Loop, ProceduresRunByKindAndZeInitReturnsAfterZeQuit) {
  GameSession game = NewGame(Count);
  ASSERT_TRUE(game.Start());
  game.Advance(200);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(seen.frames_before_init, 0);
  EXPECT_GT(seen.frames, 10);
  EXPECT_EQ(seen.shutdowns, 0);
  game.InGame([] { EXPECT_EQ(core::Caption(), "Тихая шахта"); });
  game.InGame([] { ZE_Quit(); });
  EXPECT_TRUE(game.WaitForExit(100));
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(seen.shutdowns, 1);
}

class Timers : public ::testing::TestWithParam<int> {
 protected:
  const int interval_ = GetParam();  // of the update timer
};

TEST_P(Timers, RunOncePerInterval) {
  GameSession game = NewGame(Count, interval_);
  ASSERT_TRUE(game.Start());
  game.Advance(1000);
  EXPECT_EQ(seen.ticks, 1000 / interval_);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_P(Timers, FirstByteOfTheRecordSwitchesTheTimer) {
  GameSession game = NewGame(Count, interval_, false);
  ASSERT_TRUE(game.Start());
  game.Advance(300);
  EXPECT_EQ(seen.ticks, 0);
  // As a game does it: through the record's first byte.
  game.InGame([] { *reinterpret_cast<std::uint8_t*>(seen.timer) = 1; });
  game.Advance(interval_ * 10);
  EXPECT_NEAR(seen.ticks, 10, 1);
  game.InGame([] { seen.timer->active = 0; });
  int before = seen.ticks;
  game.Advance(300);
  EXPECT_EQ(seen.ticks, before);
  EXPECT_EQ(game.Quit(), 0);
}

// A click is one event of the update that follows it, whether the timer runs several
// times per frame (11 ms) or skips frames (25 ms).
TEST_P(Timers, InputEdgesAreSeenInExactlyOneUpdateWithZetraNumbering) {
  GameSession game = NewGame(Watch, interval_);
  ASSERT_TRUE(game.Start());

  game.Click(100, 100, MouseButton::kLeft);
  EXPECT_EQ(seen.press[1], 1);  // 1 = left
  EXPECT_EQ(seen.click[1], 1);
  EXPECT_EQ(seen.press[0] + seen.press[2], 0);
  EXPECT_GE(seen.held_ticks, 1);
  EXPECT_EQ(seen.moves, 1);

  game.Click(120, 100, MouseButton::kRight);
  EXPECT_EQ(seen.press[0], 1);  // 0 = right
  EXPECT_EQ(seen.click[0], 1);
  game.Click(140, 100, MouseButton::kMiddle);
  EXPECT_EQ(seen.press[2], 1);  // 2 = middle
  EXPECT_EQ(seen.press[1], 1);

  game.DoubleClick(100, 100, MouseButton::kLeft);
  EXPECT_EQ(seen.press[1], 3);
  EXPECT_EQ(seen.dbl[1], 1);

  game.Wheel(1);
  game.Advance(interval_);
  game.Wheel(-1);
  game.Advance(interval_);
  EXPECT_EQ(seen.wheel_up, 1);
  EXPECT_EQ(seen.wheel_down, 1);

  game.PressVk(27);
  EXPECT_EQ(seen.esc, 1);
  EXPECT_GE(seen.esc_held, 1);
  game.PressVk('A');
  game.PressVk(13);
  EXPECT_EQ(seen.last_press, (std::vector<int>{27, 'A', 13}));
  game.InGame([] { EXPECT_EQ(Key_LastDown(), 13); });

  // Nothing more happens once the input has been seen.
  int presses = seen.press[1], esc = seen.esc;
  game.Advance(200);
  EXPECT_EQ(seen.press[1], presses);
  EXPECT_EQ(seen.esc, esc);
  EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Zetra, Timers, ::testing::Values(11, 25));

TEST(Loop, MouseIsReportedInWindowPixels) {
  GameSession game = NewGame(Count);
  ASSERT_TRUE(game.Start());
  game.MoveMouse(123, 45);
  game.Frames(1);
  game.InGame([] {
    EXPECT_EQ(Mouse_X(), 123);
    EXPECT_EQ(Mouse_Y(), 45);
    EXPECT_EQ(MouseEx_X(), 123);
    EXPECT_EQ(MouseEx_Y(), 45);
  });
  EXPECT_EQ(game.Quit(), 0);
}

TEST(Loop, TextTypingIsCodePage1251AndLimitedInCharacters) {
  GameSession game = NewGame(Count);
  ASSERT_TRUE(game.Start());
  game.InGame([] {
    Key_MaxReadText(5);
    Key_BeginReadText("ab");
  });
  game.Type("cdЖzz");
  game.InGame([] { EXPECT_STREQ(Key_EndReadText(), "abcd\xC6"); });
  // Reading the text does not stop the typing.
  game.PressKey(SDL_SCANCODE_BACKSPACE);
  game.Type("Я");
  game.InGame([] { EXPECT_STREQ(Key_EndReadText(), "abcd\xDF"); });
  // A start text longer than the limit is cut.
  game.InGame([] {
    Key_MaxReadText(3);
    Key_BeginReadText("\xC8\xEC\xFF\xE8\xEC\xFF");  // "Имяимя"
    EXPECT_STREQ(Key_EndReadText(), "\xC8\xEC\xFF");
  });
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
