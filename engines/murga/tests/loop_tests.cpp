// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's loop as a game sees it: procedure order, the loading screen, fixed
// update steps, per-step input, load failures and sound without a device.
#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/testing.h"
#include "murga_test.h"

namespace {

using core::testing::GameSession;

// What the registered procedures saw. Procedures are plain functions, so they report
// here.
struct Seen {
  std::string order;  // one letter per call: 0..4
  int steps = 0;
  int frames = 0;
  std::vector<int> step_lengths;
  bool loading_text_shown_during_load = false;
  int left_ups = 0, right_ups = 0, middle_ups = 0, enter_ups = 0, escape_ups = 0;
  int steps_left_held = 0;
  TPoint mouse;
  bool stop_at_escape = false;
} seen;

void Reset() {
  seen = Seen{};
  for (int i = 0; i < 5; ++i) murga_RegProc(i, nullptr);
  murga_SetTimer(30);
}

void Proc0() {
  seen.order += '0';
  gl_ClearScreen(1, 0, 0);
  // Stands in for the loading text: a white bar in the current colour (white by default).
  gl_RenderRect(10, 10, 60, 20);
}
void Proc1() {
  seen.order += '1';
  int w = 0, h = 0;
  auto pixels = core::ReadPixels(&w, &h);
  seen.loading_text_shown_during_load =
      w > 30 && (pixels[static_cast<std::size_t>(15) * w + 30] & 0xFFFFFF) == 0xFFFFFF;
}
void Proc2() {
  if (seen.order.empty() || seen.order.back() != '2') seen.order += '2';
  ++seen.steps;
  seen.step_lengths.push_back(murga_GetTimer());
  seen.left_ups += inp_MouseUp(1);
  seen.right_ups += inp_MouseUp(2);
  seen.middle_ups += inp_MouseUp(3);
  seen.enter_ups += inp_KeyUp(13);
  seen.escape_ups += inp_KeyUp(27);
  seen.steps_left_held += inp_MousePress(1);
  inp_GetMousePos(seen.mouse);
  if (seen.stop_at_escape && inp_KeyUp(27)) murga_Stop();
}
void Proc3() {
  if (seen.order.back() != '3') seen.order += '3';
  ++seen.frames;
}
void Proc4() {
  seen.order += '4';
}

int RunGame() {
  murga_SetName("Murga test");
  murga_RegProc(0, Proc0);
  murga_RegProc(1, Proc1);
  murga_RegProc(2, Proc2);
  murga_RegProc(3, Proc3);
  murga_RegProc(4, Proc4);
  return murga_Run(320, 240, 32, 75, 0, 0, 0, 1);
}

TEST(Loop, ProceduresRunInTheirOrderAndTheLoadingScreenStaysShown) {
  Reset();
  murga_RegProc(5, Proc4);   // ignored
  murga_RegProc(-1, Proc4);  // ignored
  GameSession game(RunGame);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(seen.order, "01");
  EXPECT_TRUE(seen.loading_text_shown_during_load);
  EXPECT_EQ(core::Caption(), "Murga test");
  game.Advance(200);
  EXPECT_EQ(game.Quit(), 0);
  // After loading, frames and steps alternate; the exit procedure comes last, once.
  ASSERT_GE(seen.order.size(), 5u);
  EXPECT_EQ(seen.order.substr(0, 2), "01");
  EXPECT_EQ(seen.order.find_first_of("01", 2), std::string::npos);
  EXPECT_EQ(seen.order.back(), '4');
  EXPECT_EQ(seen.order.find('4'), seen.order.size() - 1);
}

TEST(Loop, OneUpdatePerStepOfThirtyMilliseconds) {
  Reset();
  // 16 ms frames, and then long 100 ms frames: the steps follow the clock, not the frames.
  for (int frame_ms : {16, 100}) {
    seen = Seen{};
    GameSession game(RunGame, {.frame_ms = frame_ms});
    ASSERT_TRUE(game.Start());
    game.Advance(3000);
    EXPECT_EQ(seen.steps, 100) << frame_ms;
    EXPECT_EQ(seen.frames, 3000 / frame_ms + (3000 % frame_ms != 0)) << frame_ms;
    for (int len : seen.step_lengths) ASSERT_EQ(len, 30);
    game.Quit();
  }
  // Another step length is honoured, and reported.
  seen = Seen{};
  murga_SetTimer(10);
  GameSession game(RunGame);
  ASSERT_TRUE(game.Start());
  game.Advance(1000);
  EXPECT_EQ(seen.steps, 100);
  EXPECT_EQ(seen.step_lengths.back(), 10);
  game.Quit();
  murga_SetTimer(30);
}

TEST(Loop, EveryReleaseIsSeenByExactlyOneStep) {
  Reset();
  // Frames three times as often as steps, so most frames pass between two steps.
  GameSession game(RunGame, {.frame_ms = 10, .hold_ms = 50});
  ASSERT_TRUE(game.Start());
  game.Click(123, 45, core::MouseButton::kLeft);
  EXPECT_EQ(seen.left_ups, 1);
  EXPECT_EQ(seen.right_ups, 0);
  EXPECT_GE(seen.steps_left_held, 1);  // held during the click
  EXPECT_EQ(seen.mouse.x, 123);
  EXPECT_EQ(seen.mouse.y, 45);
  game.Click(200, 100, core::MouseButton::kRight);
  game.Click(200, 100, core::MouseButton::kMiddle);
  EXPECT_EQ(seen.left_ups, 1);
  EXPECT_EQ(seen.right_ups, 1);
  EXPECT_EQ(seen.middle_ups, 1);
  game.PressVk(13);
  game.PressVk(13);
  EXPECT_EQ(seen.enter_ups, 2);
  EXPECT_EQ(seen.escape_ups, 0);
  // Held, not released: MousePress sees it in every step, MouseUp in none.
  int held_before = seen.steps_left_held, steps_before = seen.steps;
  game.MouseDown();
  game.Advance(300);
  EXPECT_EQ(seen.steps_left_held - held_before, seen.steps - steps_before);
  EXPECT_EQ(seen.left_ups, 1);
  game.MouseUp();
  game.Advance(60);
  EXPECT_EQ(seen.left_ups, 2);
  EXPECT_EQ(inp_MouseUp(0) + inp_MouseUp(4) + inp_MousePress(9), 0);  // no such buttons
  game.Quit();
}

// A game that opens a cell only when the button was seen held in the step before the
// release must not lose a click whose press and release fall between two steps.
TEST(Loop, AClickWithinOneStepIsSeenHeldThenReleased) {
  Reset();
  // Per step, for buttons 1 and 2: 'H' held, 'U' released, 'B' both, '.' neither.
  static std::string left, right;
  murga_RegProc(2, [] {
    auto mark = [](int b) { return ".UHB"[inp_MousePress(b) * 2 + inp_MouseUp(b)]; };
    left += mark(1);
    right += mark(2);
  });
  GameSession game([] { return murga_Run(320, 240, 32, 75, 0, 0, 0, 1); });
  ASSERT_TRUE(game.Start());
  game.Advance(60);
  struct Case {
    const char* name;
    core::MouseButton button;
    std::vector<bool> downs;  // events pushed within one frame
    const char* left;
    const char* right;
  } cases[] = {
      {"left click", core::MouseButton::kLeft, {true, false}, "HU.", "..."},
      {"right click", core::MouseButton::kRight, {true, false}, "...", "HU."},
      {"down, up, down", core::MouseButton::kLeft, {true, false, true}, "BHH", "..."},
  };
  for (const Case& c : cases) {
    left.clear();
    right.clear();
    for (bool down : c.downs) down ? game.MouseDown(c.button) : game.MouseUp(c.button);
    game.Advance(90);
    EXPECT_EQ(left, c.left) << c.name;
    EXPECT_EQ(right, c.right) << c.name;
    if (core::MouseHeld(c.button)) game.MouseUp(c.button);
    game.Advance(60);
  }
  game.Quit();
}

TEST(Loop, StopEndsTheLoopAndRunReturns) {
  Reset();
  seen.stop_at_escape = true;
  GameSession game(RunGame);
  ASSERT_TRUE(game.Start());
  game.PressVk(27);
  ASSERT_TRUE(game.WaitForExit(1000));
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(seen.escape_ups, 1);
  EXPECT_EQ(seen.order.back(), '4');
}

// Loading fails three times: the player sees one message box (the first failure), the
// rest go to the log, and the game runs on.
void LoadMissing() {
  pack_SetPassword("pw");
  TTexture t = 0;
  tex_Load("data/pack.mpx", "font.bmp", t, 0);
  tex_Load("data/pack.mpx", "flag.png", t, 1);
  tex_Load("data/pack.mpx", "bg.png", t, 1);
}

TEST(Loop, LoadFailuresAreShownOnceAndTheGameRunsOn) {
  Reset();
  core::testing::RunDir dir;  // no archive here
  core::ClearRecordedMessages();
  GameSession game([] {
    murga_RegProc(1, LoadMissing);
    murga_RegProc(2, Proc2);
    return murga_Run(320, 240, 32, 75, 0, 0, 0, 1);
  });
  ASSERT_TRUE(game.Start());
  game.Advance(300);
  EXPECT_EQ(seen.steps, 10);
  game.Quit();
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_NE(messages[0].text.find("font.bmp"), std::string::npos) << messages[0].text;
  EXPECT_NE(messages[0].text.find("data/pack.mpx"), std::string::npos) << messages[0].text;
  EXPECT_NE(messages[0].text.find("missing"), std::string::npos) << messages[0].text;
}

// Half a second of a 440 Hz tone as a 16-bit mono WAV file.
bool WriteTone(const char* path) {
  const int rate = 22050, n = rate / 2;
  std::string wav;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>(v >> (8 * i));
  };
  wav += "RIFF";
  put(36 + n * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  wav += "data";
  put(n * 2, 4);
  for (int i = 0; i < n; ++i)
    put(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159 * 440 / rate))),
        2);
  return common::WriteFileAtomic(path, wav);
}

TEST(Sound, PlaysWhenThereIsADeviceAndIsSilentWhenThereIsNone) {
  Reset();
  core::testing::RunDir dir;
  ASSERT_TRUE(WriteTone("tone.wav"));
  static bool init_ok = false, playing = false, stopped = false;
  static TSound sound = 0, from_archive = 1;
  GameSession game([] {
    murga_RegProc(1, [] {
      init_ok = snd_Init();
      sound = snd_Load(0, "tone.wav");
      from_archive = snd_Load("data/pack.mpx", "tone.wav");
      snd_Play(sound);
      playing = snd_isPlay(sound);
      snd_StopAll();
      stopped = !snd_isPlay(sound);
    });
    return murga_Run(320, 240, 32, 75, 0, 0, 0, 1);
  });
  ASSERT_TRUE(game.Start());
  game.Quit();
  EXPECT_TRUE(init_ok);
  EXPECT_NE(sound, 0u);
  EXPECT_EQ(from_archive, 0u);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(stopped);

  GameSession silent([] {
    murga_RegProc(1, [] {
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
      init_ok = snd_Init();
      sound = snd_Load(0, "tone.wav");
      snd_Play(sound);
      playing = snd_isPlay(sound);
      snd_StopAll();
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    });
    murga_RegProc(2, Proc2);
    return murga_Run(320, 240, 32, 75, 0, 0, 0, 1);
  });
  seen = Seen{};
  ASSERT_TRUE(silent.Start());
  silent.Advance(90);
  EXPECT_EQ(seen.steps, 3);  // the game runs on
  silent.Quit();
  EXPECT_FALSE(init_ok);
  EXPECT_EQ(sound, 0u);
  EXPECT_FALSE(playing);
}

}  // namespace
