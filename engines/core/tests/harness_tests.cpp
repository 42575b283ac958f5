// SPDX-License-Identifier: GPL-3.0-or-later
// The harness drives a small game written against the core, as a game test would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/testing.h"
#include "test_util.h"

namespace {

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;

// The game: a 10 ms update that counts ticks, clicks and keys through its own input
// consumer, takes text, and quits on Escape; the frame draws a square at the mouse.
struct Toy {
  int ticks = 0;
  int clicks = 0;
  int right_clicks = 0;
  int double_clicks = 0;
  int enters = 0;
  int wheel = 0;
  float mouse_x = 0, mouse_y = 0;
  std::string text;
  bool saved = false;
  std::string config;
};
Toy toy;

int ToyMain() {
  toy = Toy{};
  if (auto f = std::ifstream("data/config.txt")) std::getline(f, toy.config);
  core::SetScreenOptions({200, 150});
  core::SetCaption("Toy");
  core::ConsumerId input = core::CreateInputConsumer();
  core::AddTimer(
      [&] {
        core::InputTick(input);
        const auto& e = core::Edges(input);
        ++toy.ticks;
        toy.clicks += e.Button(MouseButton::kLeft).clicked;
        toy.right_clicks += e.Button(MouseButton::kRight).clicked;
        toy.double_clicks += e.Button(MouseButton::kLeft).double_clicked;
        toy.enters += e.KeyPressedVk(13);
        toy.wheel += e.wheel_up - e.wheel_down;
        toy.mouse_x = core::MouseX();
        toy.mouse_y = core::MouseY();
        toy.text = core::CapturedText();
        if (e.KeyPressedVk(27)) core::Quit();
      },
      10);
  int rc = core::Run({.init = [] { core::BeginTextCapture("", 8); },
                      .frame =
                          [] {
                            core::FillRect(core::MouseX() - 2, core::MouseY() - 2, 5, 5,
                                           core::Color::Rgb(0xFFD000));
                          },
                      .shutdown = [] { toy.saved = true; }});
  core::DestroyInputConsumer(input);
  return rc + 7;
}

TEST(Harness, DrivesAGameThroughTimeMouseKeysTextAndScreenshots) {
  RunDir source;
  fs::create_directories("data");
  std::ofstream("data/config.txt") << "copied";
  RunDir run(source.path());
  ASSERT_TRUE(run.ok());
  EXPECT_TRUE(fs::exists("data/config.txt"));

  GameSession game(ToyMain);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(toy.config, "copied");
  game.Advance(1000);
  EXPECT_EQ(toy.ticks, 100);
  game.Click(40, 30);
  EXPECT_EQ(toy.clicks, 1);
  EXPECT_EQ(toy.mouse_x, 40);
  game.Click(41, 30, MouseButton::kRight);
  EXPECT_EQ(toy.right_clicks, 1);
  game.DoubleClick(60, 50);
  EXPECT_EQ(toy.clicks, 3);
  EXPECT_EQ(toy.double_clicks, 1);
  // A press straight after a move lands where the move went, not where the game last saw
  // the pointer.
  game.MoveMouse(150, 20);
  game.MouseDown();
  game.Advance(20);
  game.MouseUp();
  game.Advance(20);
  EXPECT_EQ(toy.clicks, 4);
  EXPECT_EQ(toy.mouse_x, 150);
  EXPECT_EQ(toy.mouse_y, 20);
  game.Wheel(2);
  game.Advance(20);
  EXPECT_EQ(toy.wheel, 2);
  game.PressVk(13);
  EXPECT_EQ(toy.enters, 1);
  game.Type("Привет, мир");  // capture limited to 8 characters
  game.Advance(20);
  EXPECT_EQ(toy.text, "Привет, ");
  game.PressKey(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(toy.text, "Привет,");

  game.MoveMouse(100, 70);
  auto before = toy.ticks;
  ASSERT_TRUE(game.Screenshot("shot.png"));
  EXPECT_EQ(toy.ticks, before);  // a screenshot takes no game time
  int w = 0, h = 0;
  auto px = game.Capture(&w, &h);
  ASSERT_EQ(w, 200);
  EXPECT_EQ(px[70 * w + 100] & 0xFFFFFF, 0xFFD000u);
  EXPECT_EQ(px[70 * w + 110] & 0xFFFFFF, 0u);
  EXPECT_TRUE(fs::exists("shot.png"));

  std::string caption;
  game.InGame([&] { caption = core::Caption(); });
  EXPECT_EQ(caption, "Toy");

  // The game quits by itself on Escape.
  game.PressVk(27);
  EXPECT_TRUE(game.WaitForExit(100));
  EXPECT_FALSE(game.Running());
  EXPECT_EQ(game.ExitCode(), 7);
  EXPECT_TRUE(toy.saved);
  EXPECT_FALSE(core::IsOpen());
}

TEST(Harness, QuitEndsAGameAndASecondGameStartsFresh) {
  RunDir run;
  {
    GameSession game(ToyMain);
    ASSERT_TRUE(game.Start());
    game.Frames(10);
    EXPECT_EQ(toy.ticks, 16);  // 10 frames of 16 ms
    EXPECT_EQ(game.Quit(), 7);
    EXPECT_TRUE(toy.saved);
  }
  GameSession again(ToyMain, {.frame_ms = 10});
  ASSERT_TRUE(again.Start());
  again.Frames(5);
  EXPECT_EQ(toy.ticks, 5);
  EXPECT_EQ(toy.config, "");
  // Leaving the session without quitting ends the game too.
}

int MissingLibraryMain() {
  core::ShowMessage("Error", "Error while loading the engine");
  return 1;
}

TEST(Harness, AGameThatEndsBeforeItsLoopReportsWhy) {
  core::ClearRecordedMessages();
  GameSession game(MissingLibraryMain);
  EXPECT_FALSE(game.Start());
  EXPECT_EQ(game.ExitCode(), 1);
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].text, "Error while loading the engine");
  // Later steps are harmless.
  game.Advance(100);
  game.Click(1, 1);
  EXPECT_EQ(game.Quit(), 1);
}

}  // namespace
