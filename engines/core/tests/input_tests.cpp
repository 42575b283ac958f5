// SPDX-License-Identifier: GPL-3.0-or-later
// Input state and per-consumer edges, fed event by event.
#include <gtest/gtest.h>

#include "core/core.h"
#include "core/testing.h"

namespace {

using core::MouseButton;
namespace ct = core::testing;

// Feeds hand-made SDL events straight into the core's input handler, with no loop or window events
// of its own, and checks the two views the core gives of them. Pointer position, held keys and
// captured text are shared and change as soon as an event is fed. Edges belong to a consumer and
// are read after its InputTick, so the tests feed first, tick next and read last. The fixture
// resets the shared input state around each test and destroys the consumers it handed out.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetHeadless(true);
    core::ResetInput();
  }
  void TearDown() override {
    for (auto id : consumers_) core::DestroyInputConsumer(id);
    core::ResetInput();
  }
  // Goes through consumers_ so that TearDown destroys the consumer even when a test ends early.
  core::ConsumerId Consumer() {
    consumers_.push_back(core::CreateInputConsumer());
    return consumers_.back();
  }
  static void Feed(const SDL_Event& e) { core::HandleInputEvent(e); }
  // Press and release are fed with no tick or clock step between them, so a consumer meets both in
  // the same tick.
  static void Click(float x, float y, MouseButton b = MouseButton::kLeft) {
    Feed(ct::MouseButtonEvent(true, b, x, y));
    Feed(ct::MouseButtonEvent(false, b, x, y));
  }
  // Left clicks, each `ms` of the clock after the one before.
  struct Gap {
    int ms;
    float x, y;
  };
  // The clock moves before each click and Click itself takes no time, so a gap is the time from
  // press to press.
  static void ClicksAfter(std::initializer_list<Gap> clicks) {
    for (const Gap& g : clicks) {
      core::AdvanceClock(static_cast<std::uint64_t>(g.ms));
      Click(g.x, g.y);
    }
  }
  std::vector<core::ConsumerId> consumers_;
};

TEST_F(InputTest, EachConsumerSeesAnEdgeInExactlyOneOfItsTicks) {
  auto fast = Consumer();  // ticks every step
  auto slow = Consumer();  // ticks every third step
  int fast_seen = 0, slow_seen = 0, fast_ticks_with_edge = 0, slow_ticks_with_edge = 0;
  for (int step = 0; step < 12; ++step) {
    // Fed before the ticks of step 4: fast sees the click in that step, while slow, which ticks at
    // steps 2, 5, 8 and 11, sees it at step 5.
    if (step == 4) Click(10, 10);
    core::InputTick(fast);
    const auto& f = core::Edges(fast);
    fast_seen += f.Button(MouseButton::kLeft).clicked;
    fast_ticks_with_edge += f.Pressed(MouseButton::kLeft);
    if (step % 3 == 2) {
      core::InputTick(slow);
      const auto& s = core::Edges(slow);
      slow_seen += s.Button(MouseButton::kLeft).clicked;
      slow_ticks_with_edge += s.Pressed(MouseButton::kLeft);
    }
  }
  EXPECT_EQ(fast_seen, 1);
  EXPECT_EQ(slow_seen, 1);
  EXPECT_EQ(fast_ticks_with_edge, 1);
  EXPECT_EQ(slow_ticks_with_edge, 1);
}

TEST_F(InputTest, ButtonEdgesHeldStateAndDoubleClicks) {
  auto c = Consumer();
  // Set explicitly because the gaps below depend on it: 200 ms falls inside the limit, 600 ms
  // outside.
  core::SetDoubleClickTime(500);
  // Down in one tick, up in the next: pressed then released + clicked.
  Feed(ct::MouseButtonEvent(true, MouseButton::kRight, 5, 6));
  core::InputTick(c);
  EXPECT_TRUE(core::Edges(c).Pressed(MouseButton::kRight));
  EXPECT_FALSE(core::Edges(c).Clicked(MouseButton::kRight));
  EXPECT_TRUE(core::MouseHeld(MouseButton::kRight));
  EXPECT_FALSE(core::MouseHeld(MouseButton::kLeft));
  EXPECT_EQ(core::MouseX(), 5);
  EXPECT_EQ(core::MouseY(), 6);
  Feed(ct::MouseButtonEvent(false, MouseButton::kRight, 5, 6));
  core::InputTick(c);
  EXPECT_FALSE(core::Edges(c).Pressed(MouseButton::kRight));
  EXPECT_TRUE(core::Edges(c).Released(MouseButton::kRight));
  EXPECT_TRUE(core::Edges(c).Clicked(MouseButton::kRight));
  EXPECT_FALSE(core::MouseHeld(MouseButton::kRight));

  // A release without a press (pressed before the game saw it) is no click.
  Feed(ct::MouseButtonEvent(false, MouseButton::kMiddle, 5, 6));
  core::InputTick(c);
  EXPECT_TRUE(core::Edges(c).Released(MouseButton::kMiddle));
  EXPECT_FALSE(core::Edges(c).Clicked(MouseButton::kMiddle));

  // Double click: the second press within the time and place; a third is not another.
  ClicksAfter({{0, 50, 50}, {200, 51, 49}, {100, 51, 49}});
  // One tick gathers all three clicks, so the fields are counts and not flags. The second click
  // pairs with the first, 200 ms and one pixel away; the third is just as close to the second but
  // that one is already used up.
  core::InputTick(c);
  EXPECT_EQ(core::Edges(c).Button(MouseButton::kLeft).clicked, 3);
  EXPECT_EQ(core::Edges(c).Button(MouseButton::kLeft).double_clicked, 1);
  // Too slow, or too far apart: no double click.
  ClicksAfter({{1000, 50, 50}, {600, 50, 50}, {100, 80, 50}});
  // The 1000 ms gap keeps the first click from pairing with the earlier ones, the second is 600 ms
  // late, and the third is quick enough but 30 pixels off.
  core::InputTick(c);
  EXPECT_EQ(core::Edges(c).Button(MouseButton::kLeft).double_clicked, 0);
}

TEST_F(InputTest, WheelMotionAndClearing) {
  auto c = Consumer();
  Feed(ct::WheelEvent(2));
  Feed(ct::WheelEvent(-1));
  Feed(ct::MouseMotionEvent(100, 120));
  core::InputTick(c);
  // Up and down steps are summed separately: +2 and -1 give 2 and 1, not a net 1.
  EXPECT_EQ(core::Edges(c).wheel_up, 2);
  EXPECT_EQ(core::Edges(c).wheel_down, 1);
  EXPECT_TRUE(core::Edges(c).mouse_moved);
  EXPECT_EQ(core::MouseX(), 100);
  core::ClearInputEdges(c);
  EXPECT_EQ(core::Edges(c).wheel_up, 0);
  EXPECT_FALSE(core::Edges(c).mouse_moved);
  // A further tick shows that the cleared motion is not delivered again.
  core::InputTick(c);
  EXPECT_FALSE(core::Edges(c).mouse_moved);
}

TEST_F(InputTest, KeysByScancodeVirtualKeyAndPcScan) {
  auto c = Consumer();
  Feed(ct::KeyEvent(true, SDL_SCANCODE_RETURN));
  Feed(ct::KeyEvent(true, SDL_SCANCODE_RETURN, /*repeat=*/true));
  core::InputTick(c);
  const auto& e = core::Edges(c);
  EXPECT_TRUE(e.KeyPressed(SDL_SCANCODE_RETURN));
  EXPECT_TRUE(e.KeyPressedVk(13));
  EXPECT_TRUE(e.KeyPressedScan(0x1C));
  EXPECT_FALSE(e.KeyPressedVk(27));
  EXPECT_TRUE(e.keys_repeated[SDL_SCANCODE_RETURN]);
  EXPECT_TRUE(core::KeyHeldVk(13));
  EXPECT_EQ(core::LastKeyDown(), SDL_SCANCODE_RETURN);
  // The keypad's Enter is VK 13 too, but its own scan code.
  Feed(ct::KeyEvent(false, SDL_SCANCODE_RETURN));
  Feed(ct::KeyEvent(true, SDL_SCANCODE_KP_ENTER));
  core::InputTick(c);
  // Both hold in one tick because the two Enter keys share VK 13: the release comes from the main
  // key, the press from the keypad's.
  EXPECT_TRUE(core::Edges(c).KeyReleasedVk(13));
  EXPECT_TRUE(core::Edges(c).KeyPressedVk(13));
  EXPECT_FALSE(core::Edges(c).KeyPressedScan(0x1C));
  // The keypad's code is the main key's with the high bit set: 0x1C + 0x80 = 0x9C.
  EXPECT_TRUE(core::Edges(c).KeyPressedScan(0x9C));
  EXPECT_FALSE(core::KeyHeld(SDL_SCANCODE_RETURN));
  // Losing the focus lets go of everything held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  // The keypad's Enter was still down and no key-up was fed, so only the focus event can have
  // released it.
  EXPECT_FALSE(core::KeyHeldVk(13));
}

TEST(Keys, CodesOfTheLayers) {
  struct Row {
    SDL_Scancode scancode;
    int vk;
    int pc;
  };
  const Row rows[] = {
      {SDL_SCANCODE_RETURN, 13, 0x1C},   {SDL_SCANCODE_ESCAPE, 27, 0x01},
      {SDL_SCANCODE_SPACE, 32, 0x39},    {SDL_SCANCODE_LEFT, 37, 0xCB},
      {SDL_SCANCODE_UP, 38, 0xC8},       {SDL_SCANCODE_RIGHT, 39, 0xCD},
      {SDL_SCANCODE_DOWN, 40, 0xD0},     {SDL_SCANCODE_A, 'A', 0x1E},
      {SDL_SCANCODE_0, '0', 0x0B},       {SDL_SCANCODE_F1, 112, 0x3B},
      {SDL_SCANCODE_BACKSPACE, 8, 0x0E},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(core::VirtualKeyFromScancode(r.scancode), r.vk) << r.scancode;
    // Both Enter keys give VK 13, so the way back has to settle on one: the main key.
    EXPECT_EQ(core::ScancodeFromVirtualKey(r.vk), r.scancode) << r.vk;
    EXPECT_EQ(core::PcScanFromScancode(r.scancode), r.pc) << r.scancode;
    EXPECT_EQ(core::ScancodeFromPcScan(r.pc), r.scancode) << r.pc;
  }
  // Every PC scan code names one key; unknown codes map to nothing.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    int pc = core::PcScanFromScancode(static_cast<SDL_Scancode>(s));
    // Zero means the key has no PC code. If two keys shared a code, the way back could return only
    // one of them and the other would fail here.
    if (pc) {
      EXPECT_EQ(core::ScancodeFromPcScan(pc), s);
    }
  }
  EXPECT_EQ(core::ScancodeFromVirtualKey(0), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(core::ScancodeFromVirtualKey(1000), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(core::ScancodeFromPcScan(-1), SDL_SCANCODE_UNKNOWN);
}

TEST_F(InputTest, TextCaptureCountsCharactersNotBytes) {
  auto c = Consumer();
  core::BeginTextCapture("Иван Грозный", 6);  // cut to the limit
  // Six characters but eleven bytes in UTF-8; a limit counted in bytes would have stopped after
  // "Ива".
  EXPECT_EQ(core::CapturedText(), "Иван Г");
  Feed(ct::KeyEvent(true, SDL_SCANCODE_BACKSPACE));
  Feed(ct::KeyEvent(false, SDL_SCANCODE_BACKSPACE));
  // Captured text changes as events are fed; no consumer has ticked yet.
  EXPECT_EQ(core::CapturedText(), "Иван ");
  Feed(ct::TextEvent("Пётр"));  // only one more fits
  EXPECT_EQ(core::CapturedText(), "Иван П");
  core::InputTick(c);
  EXPECT_EQ(core::Edges(c).text, "Пётр");  // the edges see what was typed
  // Backspace held down (repeats) eats whole characters down to nothing.
  for (int i = 0; i < 10; ++i) Feed(ct::KeyEvent(true, SDL_SCANCODE_BACKSPACE, i > 0));
  // Ten key-downs meet six characters, so the last four act on empty text and must leave it empty.
  EXPECT_EQ(core::CapturedText(), "");
  core::EndTextCapture();
  Feed(ct::TextEvent("x"));
  EXPECT_EQ(core::CapturedText(), "");
  EXPECT_FALSE(core::TextCaptureActive());
  // A limit of -1 does not cut the text: both pieces are kept and joined.
  core::BeginTextCapture("", -1);
  Feed(ct::TextEvent("abc"));
  Feed(ct::TextEvent("дэ"));
  EXPECT_EQ(core::CapturedText(), "abcдэ");
}

}  // namespace
