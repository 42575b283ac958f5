// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program run headless from a copy of its runtime folder: splash, menu,
// campaign with its fades, pause and scores, and the files it reads and writes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bass/bass.h"
#include "common/cp1251.h"
#include "common/ini.h"
#include "common/installed_game.h"
#include "core/message.h"
#include "core/no_sound_device.h"
#include "core/testing.h"
#include "minebot/game.h"
#include "options_check.h"
#include "zetra/zetra.h"

namespace minebot {
namespace {

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;

constexpr core::testing::SessionOptions kTicks{.frame_ms = 25};

// Screen points of the menus and the bar.
constexpr float kStartX = 512, kStartY = 284;
constexpr float kRecordsY = 344;
constexpr float kExitY = 444;
constexpr float kBarY = 730, kBarMenuX = 80, kBarPauseX = 212, kBarRestartX = 385, kBarQuitX = 950;

// Centre of a cell while the camera has not moved: the robot's start cell has its
// top-left corner at (512, 320).
float CellX(int dx) {
  return 512 + 64 * dx + 32;
}
float CellY(int dy) {
  return 320 - 64 * dy + 32;
}

// Pad, two closed cells, exit.
constexpr const char* kCorridor = "4 1\n9 0 0 10\n0 0\n100\n0\n";
// A mine above the pad; the cell right of the pad counts it.
constexpr const char* kFlagged = "3 2\n1 0 0\n9 0 10\n0 0\n200\n0\n";
// A mine right of the pad and too little time to survive its blast.
constexpr const char* kShortFuse = "3 1\n9 1 10\n0 0\n10\n0\n";

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MinebotGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    core::ClearRecordedMessages();
  }

  // The campaign: level i is the text levels[i - 1].
  void Campaign(const std::vector<std::string>& levels, int count) {
    std::string events = "[EVENTS]\r\nCOUNT=" + std::to_string(count) + "\r\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string name = "test" + std::to_string(i + 1) + ".txt";
      Write("data/maps/" + name, levels[i]);
      events += std::to_string(i + 1) + "=data\\maps\\" + name + "\r\n";
    }
    Write("data/configs/Events.ini", events);
  }

  // Advances in ticks until `done` holds; false after `max_ms`.
  static bool Until(GameSession& session, const std::function<bool()>& done, int max_ms = 20000) {
    for (int t = 0; t < max_ms; t += 25) {
      if (done()) return true;
      session.Advance(25);
    }
    return done();
  }

  // Started, past the splash (Escape), on the menu.
  void ToMenu(GameSession& session) {
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(State().screenState, kSplash);
    session.PressVk(kVkEscape);
    ASSERT_EQ(State().screenState, kMainMenu);
    EXPECT_EQ(State().fadeLevel, 0);  // straight to the menu, no fade
  }

  // From the menu into a running level.
  void Play(GameSession& session) {
    session.Click(kStartX, kStartY);
    ASSERT_TRUE(
        Until(session, [] { return State().screenState == kGame && State().game.gameRunning; }));
    EXPECT_EQ(State().fadeLevel, 0);
  }

  // Started, through the menu, into a running first level.
  void ToFirstLevel(GameSession& session) {
    ToMenu(session);
    Play(session);
  }

  // Steps the robot to the right and waits for the step to end.
  static void StepRight(GameSession& session) {
    session.PressVk(kVkRight);
    ASSERT_TRUE(Until(session, [] { return !State().game.field.moving; }));
  }

  RunDir run_{MINEBOT_RUN_DIR};
};

TEST_F(MinebotGame, OpensItsWindowAndFadesTheSplashIntoTheMenu) {
  GameSession session(GameMain, kTicks);
  ASSERT_TRUE(session.Start());
  std::string caption;
  core::ScreenOptions screen;
  session.InGame([&] {
    caption = core::Caption();
    screen = core::GetScreenOptions();
  });
  EXPECT_EQ(caption, "Mekkan v0.6 ZPLK relase");
  EXPECT_EQ(screen.width, 1024);
  EXPECT_EQ(screen.height, 768);
  EXPECT_EQ(State().fadeLevel, 255);
  session.Advance(64 * 25);  // 64 ticks fade the picture in
  EXPECT_EQ(State().fadeLevel, 0);
  EXPECT_EQ(State().screenState, kSplash);
  // 121 ticks on show, then the fade out and 15 dark ticks.
  ASSERT_TRUE(Until(session, [] { return State().screenState == kMainMenu; }));
  EXPECT_EQ(State().fadeLevel, 255);
  session.Advance(37 * 25);
  EXPECT_EQ(State().fadeLevel, 0);
  EXPECT_EQ(session.Quit(), 0);
}

TEST_F(MinebotGame, MenuPanelsSlideInAndTheNameAndSoundChoiceAreSavedToOneOptionsFile) {
  GameSession session(GameMain, kTicks);
  ToMenu(session);
  // The name box and the check boxes lie off the screen until the mouse comes near.
  EXPECT_LT(State().gui.Element(State().menu.nameEdit)->y, 0);
  EXPECT_GT(State().gui.Element(State().menu.soundBox)->y, H);
  session.MoveMouse(512, 5);
  session.Advance(19 * 25);
  EXPECT_EQ(State().menu.topPanelHeight, 110);
  EXPECT_EQ(State().gui.Element(State().menu.nameEdit)->y, 40);
  const float editX = State().gui.Element(State().menu.nameEdit)->x + 4;
  session.Click(editX, 60);
  ASSERT_TRUE(State().gui.Element(State().menu.nameEdit)->focused);
  for (int i = 0; i < 12; ++i) session.PressKey(SDL_SCANCODE_BACKSPACE);
  session.Type("Робот-сапёр-2000");
  session.Advance(50);
  EXPECT_EQ(State().playerName, "Робот-сапё");  // ten characters

  session.MoveMouse(512, H - 5);
  session.Advance(19 * 25);
  EXPECT_EQ(State().menu.topPanelHeight, 20);  // the top panel went back up
  EXPECT_EQ(State().menu.bottomPanelHeight, 80);
  CGUIElement* full = State().gui.Element(State().menu.fullScreenBox);
  core::ScreenOptions screen;
  for (bool want : {true, false}) {
    session.Click(full->x + 8, full->y + 8);
    session.InGame([&] { screen = core::GetScreenOptions(); });
    EXPECT_EQ(State().fullScreen, want);
    EXPECT_EQ(screen.fullscreen, want);
  }

  // The click sounds while sound is being switched off, and not when it comes back on.
  CGUIElement* mute = State().gui.Element(State().menu.soundBox);
  EXPECT_EQ(mute->y, H - 30);
  ASSERT_TRUE(State().soundOn);
  const HSTREAM click = State().sounds.clickRelease.stream;
  ASSERT_NE(click, 0u);
  session.InGame([&] { BASS_ChannelStop(click); });
  session.Click(mute->x + 8, mute->y + 8);
  EXPECT_FALSE(State().soundOn);
  std::uint32_t active = 0;
  session.InGame([&] {
    active = BASS_ChannelIsActive(click);
    BASS_ChannelStop(click);
  });
  EXPECT_EQ(active, BASS_ACTIVE_PLAYING);
  session.Click(mute->x + 8, mute->y + 8);
  EXPECT_TRUE(State().soundOn);
  session.InGame([&] { active = BASS_ChannelIsActive(click); });
  EXPECT_EQ(active, BASS_ACTIVE_STOPPED);
  session.Advance(1000);  // no double click with the next one
  session.Click(mute->x + 8, mute->y + 8);
  EXPECT_FALSE(State().soundOn);

  session.Click(kStartX, kExitY);  // "Выход" quits at once
  EXPECT_TRUE(session.WaitForExit(100));

  // Read from "option.ini", written to "Option.ini": one file.
  int files = 0;
  for (const auto& e : fs::directory_iterator("data/configs")) {
    std::string name = e.path().filename().string();
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    files += name == "option.ini";
  }
  EXPECT_EQ(files, 1);
  minebot::testing::ExpectOptionsOnDisk("Робот-сапё", false, false);
}

// Installed, the data folder is read-only: the options go to the player's folder, the
// shipped file stays as it is, and the next start reads the player's copy.
TEST_F(MinebotGame, InstalledItKeepsItsOptionsInThePlayersFolder) {
  common::testing::InstalledGame installed("minebot");
  ASSERT_TRUE(installed.ok());
  const std::string shipped = Read("data/configs/Option.ini");
  {
    GameSession session(GameMain, kTicks);
    ToMenu(session);
    ASSERT_TRUE(State().soundOn);
    session.MoveMouse(512, H - 5);
    session.Advance(19 * 25);
    CGUIElement* mute = State().gui.Element(State().menu.soundBox);
    session.Click(mute->x + 8, mute->y + 8);
    EXPECT_FALSE(State().soundOn);
    session.Click(kStartX, kExitY);
    EXPECT_TRUE(session.WaitForExit(100));
  }
  const fs::path mine = installed.user() / "data/configs/Option.ini";
  common::IniDocument expected;
  expected.Parse(shipped);
  expected.WriteString("SOUND", "ENABLE", "false");
  EXPECT_EQ(Read(mine), expected.Serialize());
  EXPECT_EQ(Read("data/configs/Option.ini"), shipped);
  {
    GameSession session(GameMain, kTicks);
    ToMenu(session);
    EXPECT_FALSE(State().soundOn);
    session.Click(kStartX, kExitY);
    EXPECT_TRUE(session.WaitForExit(100));
  }
  EXPECT_EQ(installed.Changes(), "");
}

TEST_F(MinebotGame, RecordsScreenShowsTheBestThreeAndGoesBack) {
  GameSession session(GameMain, kTicks);
  ToMenu(session);
  session.Click(kStartX, kRecordsY);
  ASSERT_TRUE(Until(session, [] { return State().screenState == kRecords; }));
  ASSERT_EQ(State().gui.count, 4);
  EXPECT_EQ(State().gui.Element(0)->caption,
            State().scoreTable[0].name + " - " + std::to_string(State().scoreTable[0].value));
  EXPECT_EQ(State().gui.Element(2)->caption,
            State().scoreTable[2].name + " - " + std::to_string(State().scoreTable[2].value));
  session.Advance(40 * 25);
  session.Click(275, H - 210);
  ASSERT_TRUE(Until(session, [] { return State().screenState == kMainMenu; }));
  EXPECT_EQ(session.Quit(), 0);
}

TEST_F(MinebotGame, ACampaignPlayedWithClicksAndKeysRecordsEachWonLevel) {
  Campaign({kFlagged, kCorridor}, 2);
  Write("data/configs/Scores.ini", "");
  GameSession session(GameMain, kTicks);
  ToMenu(session);
  State().playerName = State().gui.Element(State().menu.nameEdit)->caption = "Тест";
  Play(session);
  TField& f = State().game.field;
  EXPECT_EQ(State().game.campaign.totalScore, 0);

  // Level 1: flag the mine above the pad, dig right of the pad, walk to the exit.
  session.Click(CellX(0), CellY(1), MouseButton::kRight);
  EXPECT_TRUE(f.At(0, 1).isFlagged);
  session.Click(CellX(1), CellY(0));
  EXPECT_TRUE(f.digging);
  ASSERT_TRUE(Until(session, [&] { return !f.digging; }));
  EXPECT_TRUE(f.At(1, 0).isOpened);
  EXPECT_EQ(f.At(1, 0).nearMines, 1);
  StepRight(session);
  EXPECT_EQ(f.robotX, 1);
  EXPECT_FLOAT_EQ(f.fieldCamera.x, 64);
  EXPECT_FALSE(f.exploding);  // one mine around is safe
  session.PressVk(kVkRight);
  EXPECT_TRUE(f.levelWon);  // won as the step onto the exit begins
  // The flag on the mine counts 15; the clock may have ticked once since the win.
  EXPECT_GE(f.levelScore, f.timeLeft + 15);
  EXPECT_LE(f.levelScore, f.timeLeft + 16);
  const int level1 = f.levelScore;
  ASSERT_TRUE(Until(session, [&] { return State().game.fadingOut; }));
  ASSERT_TRUE(Until(session, [&] { return State().game.campaign.eventNumber == 2; }));
  EXPECT_EQ(State().game.campaign.totalScore, level1);
  EXPECT_EQ(State().scoreTable[0], (tScore{"Тест", level1}));
  EXPECT_TRUE(State().game.fadingIn);
  ASSERT_TRUE(Until(session, [] { return State().game.gameRunning; }));
  EXPECT_EQ(f.gridWidth, 4);

  // Level 2: a restart plays it again and adds nothing.
  session.Click(kBarRestartX, kBarY);
  EXPECT_TRUE(State().game.fadingOut);
  ASSERT_TRUE(Until(session, [] { return State().game.gameRunning; }));
  EXPECT_EQ(State().game.campaign.eventNumber, 2);
  EXPECT_EQ(State().game.campaign.totalScore, level1);

  session.Click(CellX(1), CellY(0));
  ASSERT_TRUE(Until(session, [&] { return !f.digging; }));
  EXPECT_TRUE(f.At(2, 0).isOpened);  // the dig opened the empty region
  StepRight(session);
  StepRight(session);
  session.PressVk(kVkRight);
  EXPECT_TRUE(f.levelWon);
  const int level2 = f.levelScore;
  ASSERT_TRUE(Until(session, [] { return State().screenState == kMainMenu; }));
  EXPECT_EQ(State().game.campaign.totalScore, level1 + level2);
  EXPECT_EQ(State().scoreTable[0], (tScore{"Тест", level1 + level2}));
  EXPECT_EQ(State().scoreTable[1], (tScore{"Тест", level1}));
  EXPECT_EQ(State().scoreTable[2], tScore{});

  // A second game starts from nothing.
  Play(session);
  EXPECT_EQ(State().game.campaign.totalScore, 0);
  EXPECT_EQ(State().game.campaign.eventNumber, 1);
  EXPECT_EQ(session.Quit(), 0);
  common::IniDocument doc;
  EXPECT_EQ(ReadScores(doc)[0], (tScore{"Тест", level1 + level2}));
}

TEST_F(MinebotGame, ALostLevelCostsTwentyButNeverBelowZeroAndIsPlayedAgain) {
  Campaign({kShortFuse}, 1);
  GameSession session(GameMain, kTicks);
  ToFirstLevel(session);
  TField& f = State().game.field;
  session.Click(CellX(1), CellY(0));
  EXPECT_TRUE(f.levelOver);  // the budget of 10 cannot pay for a blast
  EXPECT_FALSE(f.levelWon);
  ASSERT_TRUE(Until(session, [&] { return f.exploding; }));
  EXPECT_FALSE(State().game.fadingOut);  // the blast plays out first
  ASSERT_TRUE(Until(session, [] { return State().game.fadingOut; }));
  ASSERT_TRUE(Until(session, [] { return State().game.gameRunning; }));
  EXPECT_EQ(State().game.campaign.eventNumber, 1);
  EXPECT_EQ(State().game.campaign.totalScore, 0);
  EXPECT_EQ(f.At(1, 0).cellKind, kMine);  // the level from its start
  EXPECT_FALSE(f.At(1, 0).isOpened);
  EXPECT_EQ(State().screenState, kGame);
  EXPECT_EQ(session.Quit(), 0);
}

TEST_F(MinebotGame, PauseStopsTheClockAndHidesTheFieldWhileTheBarWorks) {
  Campaign({kCorridor}, 1);
  GameSession session(GameMain, kTicks);
  ToFirstLevel(session);
  TField& f = State().game.field;
  int w = 0, h = 0;
  auto running = session.Capture(&w, &h);
  session.Click(kBarPauseX, kBarY);
  ASSERT_TRUE(State().game.gamePaused);
  const int time = f.timeLeft;
  const int clock = f.clockTicks;
  session.Click(CellX(1), CellY(0));  // no dig while paused
  session.Advance(5000);
  EXPECT_EQ(f.timeLeft, time);
  EXPECT_EQ(f.clockTicks, clock);
  EXPECT_FALSE(f.At(1, 0).isOpened);
  auto paused = session.Capture(&w, &h);
  const int exitCell = 352 * w + 736;  // right of the pause box
  EXPECT_NE(running[exitCell], paused[exitCell]);
  session.Click(kBarPauseX, kBarY);
  EXPECT_FALSE(State().game.gamePaused);
  session.Advance(2000);
  EXPECT_LT(f.timeLeft, time);
  EXPECT_EQ(session.Quit(), 0);
}

// The highlight lies under the closed cell it marks; the shipped pictures let it show
// around the cell, away from the cursor drawn at the mouse.
TEST_F(MinebotGame, TheCellUnderTheMouseShowsItsHighlight) {
  Campaign({kCorridor}, 1);
  GameSession session(GameMain, kTicks);
  ToFirstLevel(session);
  // The top row and the left column of the closed cell right of the pad, corners left
  // out, with the mouse at the middle of cell dx.
  auto edgesWithMouseOn = [&](int dx) {
    session.MoveMouse(CellX(dx), CellY(0));
    session.Advance(2 * 25);
    int w = 0, h = 0;
    const auto pixels = session.Capture(&w, &h);
    std::vector<std::uint32_t> edge;
    const int left = static_cast<int>(CellX(1)) - 32, top = static_cast<int>(CellY(0)) - 32;
    for (int i = 8; i < 56; ++i) {
      edge.push_back(pixels[static_cast<std::size_t>(top + 1) * w + left + i]);
      edge.push_back(pixels[static_cast<std::size_t>(top + i) * w + left + 1]);
    }
    return edge;
  };
  const auto plain = edgesWithMouseOn(0);  // the pad: nothing to dig there
  ASSERT_FALSE(State().game.field.hoverValid);
  const auto lit = edgesWithMouseOn(1);
  ASSERT_TRUE(State().game.field.hoverValid);
  EXPECT_NE(plain, lit);
  EXPECT_EQ(session.Quit(), 0);
}

TEST_F(MinebotGame, LeavingForTheMenuRecordsNothing) {
  Campaign({kCorridor}, 1);
  GameSession session(GameMain, kTicks);
  ToMenu(session);
  const ScoreTable before = State().scoreTable;
  Play(session);
  session.PressVk(kVkEscape);  // at once
  EXPECT_EQ(State().screenState, kMainMenu);
  EXPECT_EQ(State().fadeLevel, 0);
  Play(session);
  session.Click(kBarMenuX, kBarY);  // after the fade-out
  EXPECT_EQ(State().screenState, kGame);
  ASSERT_TRUE(Until(session, [] { return State().screenState == kMainMenu; }));
  EXPECT_EQ(State().scoreTable, before);
  session.Click(kBarQuitX, kBarY);  // the menu's bar has no quit: nothing happens
  EXPECT_TRUE(session.Running());
  Play(session);
  session.Click(kBarQuitX, kBarY);
  EXPECT_TRUE(session.WaitForExit(100));
}

TEST_F(MinebotGame, ACampaignEndsAfterItsLastLevelWhateverTheEventCountSays) {
  Campaign({kCorridor, kCorridor}, 0);
  Write("data/configs/Scores.ini", "");
  GameSession session(GameMain, kTicks);
  ToFirstLevel(session);
  session.Click(CellX(1), CellY(0));
  ASSERT_TRUE(Until(session, [] { return !State().game.field.digging; }));
  StepRight(session);
  StepRight(session);
  session.PressVk(kVkRight);
  ASSERT_TRUE(Until(session, [] { return State().screenState == kMainMenu; }));
  EXPECT_EQ(State().scoreTable[0].value, State().game.campaign.totalScore);
  EXPECT_EQ(State().scoreTable[1], tScore{});  // recorded once
  EXPECT_EQ(session.Quit(), 0);
}

TEST_F(MinebotGame, ALevelThatCannotBePlayedIsExplainedOnTheMenu) {
  const struct {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {
      {"missing file", nullptr},
      {"width 0", "0 2\n\n\n0 0\n50\n0\n"},
      {"height 256 (0 after the 8 bits)", "1 256\n0 0\n50\n0\n"},
      {"robot outside", "2 1\n9 10\n5 0\n50\n0\n"},
      {"cut short", "3 3\n9 0 0\n0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Campaign({"unused"}, 1);
    if (c.text)
      Write("data/maps/test1.txt", c.text);
    else
      fs::remove("data/maps/test1.txt");
    GameSession session(GameMain, kTicks);
    ToMenu(session);
    session.Click(kStartX, kStartY);
    ASSERT_TRUE(Until(
        session, [] { return !State().menu.notice.empty(); }, 3000));
    EXPECT_EQ(State().screenState, kMainMenu);
    EXPECT_NE(State().menu.notice.find("Уровень 1"), std::string::npos);
    session.Advance(1000);
    EXPECT_EQ(State().fadeLevel, 0);
    session.Click(kStartX, kRecordsY);  // the menu works on
    ASSERT_TRUE(Until(session, [] { return State().screenState == kRecords; }));
    EXPECT_EQ(session.Quit(), 0);
  }
}

TEST_F(MinebotGame, AnIncompleteTileListEndsTheGameWithAMessage) {
  std::string list = Read("data/sprites/map_sprites.txt");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"17 textures", "17\n" + list.substr(list.find('\n') + 1)}, {"no list", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::ClearRecordedMessages();
    if (c.text.empty())
      fs::remove("data/sprites/map_sprites.txt");
    else
      Write("data/sprites/map_sprites.txt", c.text);
    GameSession session(GameMain, kTicks);
    session.Start();
    EXPECT_TRUE(session.WaitForExit(100));
    EXPECT_EQ(session.ExitCode(), 1);  // a start that failed is not reported as success
    auto messages = core::RecordedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("текстур"), std::string::npos);
  }
}

TEST_F(MinebotGame, AFailedSaveIsReported) {
  GameSession session(GameMain, kTicks);
  ToMenu(session);
  session.InGame([] { fs::remove_all("data/configs"); });
  EXPECT_EQ(session.Quit(), 0);
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Option.ini"), std::string::npos);
  EXPECT_NE(messages[0].text.find("Scores.ini"), std::string::npos);
}

// No sound device: the audio system starts, but its device cannot be opened (a disk
// "device" in a folder that does not exist). The start-up says so in a box that belongs
// to the game's window, so that it shows over it; the game runs on, silent.
TEST_F(MinebotGame, WithoutASoundDeviceTheBoxBelongsToTheGameWindow) {
  core::testing::NoSoundDevice no_sound;
  ASSERT_TRUE(no_sound.ok()) << SDL_GetError();

  GameSession session(GameMain, kTicks);
  ToMenu(session);
  std::uint32_t window = 0;
  session.InGame([&] { window = SDL_GetWindowID(core::Window()); });
  ASSERT_NE(window, 0u);
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Sound Initial Error");
  EXPECT_EQ(messages[0].text, "Error");
  EXPECT_EQ(messages[0].kind, core::MessageKind::kInformation);
  EXPECT_EQ(messages[0].window, window);
  EXPECT_EQ(session.Quit(), 0);
}

// Only the cells in the window are drawn: every cell that shows lies in the range, and the
// range stays a window's worth whatever the field's size and the camera's place.
TEST(DrawField, VisibleCellsCoverTheWindowAndLittleMore) {
  TField f;
  f.gridWidth = f.gridHeight = 255;
  f.originX = 512 - 64 * 127;
  f.originY = 384 + 64 * 127;
  const float cameras[][2] = {{0, 0},    {-8000, 0},      {8000, -8000},
                              {33, -17}, {-20000, 20000}, {62, 2}};
  for (const auto& c : cameras) {
    f.fieldCamera.x = c[0];
    f.fieldCamera.y = c[1];
    const CellRange r = VisibleCells(f);
    for (int x = 0; x < f.gridWidth; ++x)
      for (int y = 0; y < f.gridHeight; ++y) {
        const float sx = f.originX + 64.0f * x - c[0], sy = f.originY - 64.0f * (y + 1) - c[1];
        if (sx > -64 && sx < W && sy > -64 && sy < H) {
          EXPECT_TRUE(x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1)
              << "cell " << x << "," << y << " camera " << c[0] << "," << c[1];
        }
      }
    EXPECT_LE(r.x1 - r.x0 + 1, W / 64 + 4);
    EXPECT_LE(r.y1 - r.y0 + 1, H / 64 + 5);
  }
}

// The engine library is looked for in the working folder; the program itself is run, as
// a player would start it, in a folder without one.
TEST(MinebotEngine, AMissingEngineLibraryIsReportedAndTheProgramEnds) {
  RunDir empty;
  const std::string command = std::string("\"") + MINEBOT_EXE + "\" > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string out = Read("out.txt");
  EXPECT_NE(out.find("Error: Error while loading ZETRA Engine"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists("data"));  // nothing written
}

// The engine is the library beside the program, not one in a DLL folder: with only
// ./libzetra.so the program gets past the engine and stops at its missing tile list; with
// only DLL/libzetra.so it has no engine.
TEST(MinebotEngine, TheEngineIsTheLibraryInTheWorkingFolder) {
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \"") +
                              MINEBOT_EXE + "\" > out.txt 2>&1";
  {
    RunDir beside;
    fs::create_symlink(MINEBOT_ZETRA_LIB, "libzetra.so");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string out = Read("out.txt");
    EXPECT_EQ(out.find("Error while loading ZETRA Engine"), std::string::npos) << out;
    EXPECT_NE(out.find("map_sprites.txt"), std::string::npos) << out;
  }
  {
    RunDir inFolder;
    fs::create_directory("DLL");
    fs::create_symlink(MINEBOT_ZETRA_LIB, "DLL/libzetra.so");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read("out.txt").find("Error while loading ZETRA Engine"), std::string::npos);
  }
}

}  // namespace
}  // namespace minebot
