// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program run headless through the Murga engine, driven by real clicks and
// keys: what only the frame, the menu and the engine together can show.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/files.h"
#include "common/installed_game.h"
#include "core/core.h"
#include "core/no_sound_device.h"
#include "core/testing.h"
#include "driver.h"
#include "murga/archive.h"
#include "sparkfuse/assist.h"
#include "sparkfuse/game.h"

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;
using namespace sparkfuse;
using sparkfuse::testing::Driver;

namespace {

// A copy of the game's runtime data as the working folder, and the game in it.
class SparkfuseGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    core::ClearRecordedMessages();
  }

  bool Launch(std::uint64_t seed = 7) {
    game_ = std::make_unique<GameSession>([seed] { return RunSparkfuse(seed); });
    return game_->Start();
  }
  GameSession& game() { return *game_; }
  GameState& g() { return State(); }
  TMinesField& field() { return Driver::field(); }
  Driver driver() { return Driver{*game_, scale_}; }

  template <typename Button>
  void ClickButton(const Button& b) {
    driver().ClickButton(b);
  }
  float CellX(int col) { return Driver::CellX(col); }
  float CellY(int row) { return Driver::CellY(row); }
  void ClickCell(int col, int row, MouseButton button = MouseButton::kLeft) {
    driver().ClickCell(col, row, button);
  }
  void Play(int mode) {
    driver().Play(mode);
    ASSERT_FALSE(g().screen.inMenu);
    ASSERT_EQ(field().mode, mode);
  }
  int Opened() {
    int n = 0;
    for (int c = 0; c < field().columns; ++c)
      for (int r = 0; r < field().rows; ++r) n += field().at(c, r).opened;
    return n;
  }
  int CountValue(std::uint8_t value) {
    int n = 0;
    for (int c = 0; c < field().columns; ++c)
      for (int r = 0; r < field().rows; ++r) n += field().at(c, r).value == value;
    return n;
  }
  // From the main page, an Intermediate game won by clicks on every cell without a mine,
  // the last one at `seconds` on the clock.
  void WinIntermediate(float seconds) {
    Play(1);
    ClickCell(8, 8);
    for (int col = 0; col < 16; ++col)
      for (int row = 0; row < 16; ++row) {
        if (field().at(col, row).opened || field().at(col, row).value == kMine) continue;
        if (256 - field().openCount - 40 == 1) field().elapsed = seconds - 0.1f;
        ClickCell(col, row);
      }
  }
  // Starts the game on damaged files: it ends by itself with exit code 1 and one error
  // message, whose text is returned.
  std::string LaunchExpectingFailure() {
    core::ClearRecordedMessages();
    if (Launch()) {
      EXPECT_TRUE(game().WaitForExit(1000));
    }
    EXPECT_EQ(game().ExitCode(), 1);
    const auto messages = core::RecordedMessages();
    EXPECT_EQ(messages.size(), 1u);
    if (messages.size() != 1) return "";
    EXPECT_EQ(messages[0].caption, "Error");
    return messages[0].text;
  }
  bool SoundPlaying(SoundId id) {
    bool playing = false;
    game().InGame([&] { playing = snd_isPlay(g().run.sounds[static_cast<std::size_t>(id)]); });
    return playing;
  }

  // The archive with one picture replaced by bytes that are no picture.
  static bool GarbleLogo(const std::string& archive, std::string* garbled) {
    std::vector<murga::ArchiveEntry> entries;
    if (!murga::ReadAllEntries(archive, SPARKFUSE_PACK_PASSWORD, &entries)) return false;
    for (auto& e : entries)
      if (e.name == "logo.png") e.data = "not a picture";
    return murga::BuildArchive(entries, SPARKFUSE_PACK_PASSWORD, garbled);
  }

  RunDir run_{SPARKFUSE_RUN_DIR};
  std::unique_ptr<GameSession> game_;
  int scale_ = 1;  // window pixels per pixel of the game's screen: where clicks land
};

TEST_F(SparkfuseGame, OpensItsWindowInTheMenuAndQuitEndsIt) {
  ASSERT_TRUE(Launch());
  std::string caption;
  core::ScreenOptions screen;
  game().InGame([&] {
    caption = core::Caption();
    screen = core::GetScreenOptions();
  });
  EXPECT_EQ(caption, "Sparkfuse");
  EXPECT_EQ(screen.width, 800);
  EXPECT_EQ(screen.height, 600);
  EXPECT_TRUE(g().screen.inMenu);
  EXPECT_EQ(g().screen.menuPage, kPageMain);
  EXPECT_TRUE(g().run.soundOn);
  EXPECT_TRUE(
      std::all_of(g().run.sounds.begin(), g().run.sounds.end(), [](TSound s) { return s; }));
  EXPECT_GT(FontHeight(g().run.font), 0);
  // Captions are centred; the icons stay in one column.
  const TMenu& m = g().screen.menu;
  EXPECT_LT(m.newGameButton.x, m.helpButton.x);
  EXPECT_EQ(m.helpButton.x, 400 - m.helpButton.w / 2);
  game().Advance(500);
  EXPECT_TRUE(core::RecordedMessages().empty());

  ClickButton(g().screen.menu.quitButton);
  EXPECT_TRUE(game().WaitForExit(100));
  EXPECT_EQ(game().ExitCode(), 0);
}

TEST_F(SparkfuseGame, MenuPagesFieldAndBack) {
  ASSERT_TRUE(Launch());
  TMenu& m = g().screen.menu;
  for (const TBtnSect* b : {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton}) {
    ClickButton(*b);
    EXPECT_EQ(g().screen.menuPage, b->page) << b->caption;
    ClickButton(m.backButton);
    EXPECT_EQ(g().screen.menuPage, kPageMain) << b->caption;
  }
  // A mode button leaves the menu for a new field of its mode.
  Play(2);
  EXPECT_EQ(field().columns, 30);
  ClickCell(10, 5);
  const int opened = Opened();
  ASSERT_GT(opened, 0);

  struct Case {
    const char* name;
    int key;                           // virtual key, 0: none
    TGameButton TMinesField::*button;  // clicked instead
    bool toMenu;
  } cases[] = {
      {"Enter", 13, nullptr, false},
      {"Reset", 0, &TMinesField::resetButton, false},
      {"Escape", 27, nullptr, true},
      {"Menu", 0, &TMinesField::menuButton, true},
  };
  for (const Case& c : cases) {
    if (g().screen.inMenu) Play(2);
    if (Opened() == 0) ClickCell(10, 5);
    const int before = Opened();
    if (c.key)
      game().PressVk(c.key);
    else
      ClickButton(field().*c.button);
    EXPECT_EQ(g().screen.inMenu, c.toMenu) << c.name;
    if (c.toMenu) {
      EXPECT_EQ(g().screen.menuPage, kPageMain) << c.name;
      // The field rests as it was while the menu shows.
      EXPECT_EQ(Opened(), before) << c.name;
      EXPECT_EQ(field().columns, 30) << c.name;
    } else {
      EXPECT_EQ(Opened(), 0) << c.name;
      EXPECT_EQ(ClockValue(field()), 3) << c.name;
    }
  }
  // Choosing a mode again discards the resting field.
  ASSERT_TRUE(g().screen.inMenu);
  Play(0);
  EXPECT_EQ(field().columns, 9);
  EXPECT_EQ(Opened(), 0);
}

TEST_F(SparkfuseGame, ClicksOnTheWindowOpenAndFlagCells) {
  ASSERT_TRUE(Launch(11));
  Play(0);
  // Pressed on one cell and released on another: nothing opens.
  game().MoveMouse(CellX(2), CellY(2));
  game().MouseDown();
  game().Advance(100);
  EXPECT_TRUE(field().at(2, 2).pressed);
  game().MoveMouse(CellX(6), CellY(6));
  game().MouseUp();  // in the same engine step as the move
  game().Advance(100);
  EXPECT_EQ(Opened(), 0);

  // Ten flags with the right button; the eleventh is refused with "error".
  for (int i = 0; i < 10; ++i) ClickCell(i % 9, i / 9, MouseButton::kRight);
  EXPECT_EQ(field().flagsLeft, 0);
  EXPECT_FALSE(SoundPlaying(SoundId::kError));
  ClickCell(4, 4, MouseButton::kRight);
  EXPECT_FALSE(field().at(4, 4).flagged);
  EXPECT_EQ(field().flagsLeft, 0);
  EXPECT_TRUE(SoundPlaying(SoundId::kError));
  ClickCell(0, 0, MouseButton::kRight);  // one back
  EXPECT_EQ(field().flagsLeft, 1);
  // A click as quick as a tap, down and up between two engine steps, opens a cell too.
  game().MoveMouse(CellX(0), CellY(0));
  game().MouseDown();
  game().MouseUp();
  game().Advance(100);
  EXPECT_TRUE(field().at(0, 0).opened);
  // The first opening is never a mine, and none lies in its row or column.
  EXPECT_FALSE(field().gameOver);
  for (int i = 0; i < 9; ++i) {
    EXPECT_NE(field().at(0, i).value, kMine);
    EXPECT_NE(field().at(i, 0).value, kMine);
  }
}

TEST_F(SparkfuseGame, FloodOpeningStopsAtFlagsSetThroughTheWindow) {
  ASSERT_TRUE(Launch(5));
  Play(3);  // "Loser": ten mines, the first opening floods most of the field
  // A ring of flags around (3, 3) before the first opening.
  for (int c = 2; c <= 4; ++c)
    for (int r = 2; r <= 4; ++r)
      if (c != 3 || r != 3) ClickCell(c, r, MouseButton::kRight);
  ASSERT_EQ(field().flagsLeft, 2);
  ClickCell(20, 10);
  EXPECT_GT(Opened(), 300);
  EXPECT_FALSE(field().at(3, 3).opened);
  for (int c = 2; c <= 4; ++c)
    for (int r = 2; r <= 4; ++r) EXPECT_FALSE(field().at(c, r).opened) << c << "," << r;
  EXPECT_TRUE(field().at(1, 3).opened || field().at(1, 3).value == kMine);
}

TEST_F(SparkfuseGame, ALossSetsOffEveryMineOnTheEngineClock) {
  ASSERT_TRUE(Launch(3));
  Play(2);
  ClickCell(15, 8);
  int mineCol = -1, mineRow = -1;
  for (int c = 0; c < 30 && mineCol < 0; ++c)
    for (int r = 0; r < 16 && mineCol < 0; ++r)
      if (field().at(c, r).value == kMine) mineCol = c, mineRow = r;
  ASSERT_GE(mineCol, 0);
  // The step that takes the release is the moment of the loss.
  game().MoveMouse(CellX(mineCol), CellY(mineRow));
  game().MouseDown();
  game().Advance(60);
  game().MouseUp();
  game().Frames(1);
  std::uint64_t lost = 0;
  game().InGame([&] { lost = core::TimerTime(); });
  for (int frames = 0; frames < 4 && !field().gameOver; ++frames) {
    game().Frames(1);
    game().InGame([&] { lost = core::TimerTime(); });
  }
  ASSERT_TRUE(field().gameOver);
  ASSERT_FALSE(field().won);
  ASSERT_EQ(field().at(mineCol, mineRow).timer, 0.0f);  // its fuse starts now
  EXPECT_EQ(CountValue(kMine), 99);

  int maxBursts = 0;
  bool heard = false;
  std::uint64_t now = lost, first = 0, last = 0;
  while (now < lost + 6200) {
    game().Advance(30);
    game().InGame([&] { now = core::TimerTime(); });
    const int exploded = CountValue(kExplodedMine);
    if (exploded > 0 && !first) first = now;
    if (exploded == 99 && !last) last = now;
    if (exploded > 0 && !heard) heard = SoundPlaying(SoundId::kExpl);
    maxBursts = std::max(maxBursts, g().run.particles.BusySlots());
  }
  EXPECT_GE(first - lost, 2900u);
  EXPECT_LE(last - lost, 5900u + 60);
  EXPECT_EQ(CountValue(kExplodedMine), 99);
  EXPECT_GT(maxBursts, 0);
  EXPECT_LE(maxBursts, kPartSlots);
  EXPECT_TRUE(heard);
}

TEST_F(SparkfuseGame, TheClockRunsOnEngineStepsAndLosesAt999) {
  ASSERT_TRUE(Launch(4));
  Play(1);
  ClickCell(8, 8);
  const float start = field().elapsed;
  game().Advance(9990);  // 333 steps of 30 ms
  EXPECT_NEAR(field().elapsed - start, 9.99, 0.031);
  field().elapsed = 998.95f;
  game().Advance(90);
  EXPECT_TRUE(field().gameOver);
  EXPECT_FALSE(field().won);
  EXPECT_EQ(ClockValue(field()), 999);
  game().Advance(3000);  // every mine goes off from its closed cell
  EXPECT_EQ(CountValue(kMine), 0);
  EXPECT_EQ(CountValue(kExplodedMine), 40);
}

TEST_F(SparkfuseGame, AWinKeepsOnlyTheSmallerTimeInTopSpf) {
  struct Case {
    const char* name;
    std::string stored;  // empty: no file
    float seconds;
    BestTimes expected;
  } cases[] = {
      {"50 stored, 42.4 played",
       std::string("\xE7\x03\x32\x00\xE7\x03\xE7\x03", 8),
       42.4f,
       {999, 42, 999, 999}},
      {"42 stored, 61 played",
       std::string("\x0A\x00\x2A\x00\x0B\x00\x0C\x00", 8),
       61.0f,
       {10, 42, 11, 12}},
      {"no file", "", 42.4f, {999, 42, 999, 999}},
      {"three bytes", std::string("\x07\x00\x50", 3), 42.4f, {7, 42, 999, 999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("top.spf");
    if (!c.stored.empty()) {
      ASSERT_TRUE(common::WriteFileAtomic("top.spf", c.stored));
    }
    ASSERT_TRUE(Launch(21));
    WinIntermediate(c.seconds);
    ASSERT_TRUE(field().won);
    EXPECT_EQ(field().flagsLeft, 40);  // every mine got a flag, but none was spent
    auto onDisk = common::ReadFile("top.spf");
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->size(), 8u);
    EXPECT_EQ(ParseBestTimes(*onDisk), c.expected);
    // The best-times page shows what was kept.
    game().PressVk(27);
    ClickButton(g().screen.menu.bestTimeButton);
    EXPECT_EQ(g().screen.menuPage, kPageBestTimes);
    EXPECT_EQ(field().bestTimes, c.expected);
    EXPECT_EQ(game().Quit(), 0);
  }
}

TEST_F(SparkfuseGame, AWinWhoseTimeCannotBeWrittenStillCountsAndThePlayerIsTold) {
  fs::remove("top.spf");
  fs::create_directory("top.spf");  // nothing can replace a folder
  ASSERT_TRUE(Launch(21));
  WinIntermediate(12.0f);
  ASSERT_TRUE(field().won);
  EXPECT_EQ(field().bestTimes[1], 12);
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Sparkfuse");
  EXPECT_EQ(messages[0].kind, core::MessageKind::kWarning);
  EXPECT_NE(messages[0].text.find("The best time could not be saved to \"top.spf\""),
            std::string::npos)
      << messages[0].text;
  EXPECT_TRUE(fs::is_directory("top.spf"));
  EXPECT_EQ(game().Quit(), 0);
}

TEST_F(SparkfuseGame, TheNoGuessingSwitchIsKeptInTheSettingsFileAndMakesTheBoards) {
  fs::remove("settings.spf");
  ASSERT_TRUE(Launch(5));
  TMenu& m = g().screen.menu;
  ClickButton(m.newGameButton);
  EXPECT_EQ(m.noGuessButton.caption, "No guessing: off");
  EXPECT_FALSE(fs::exists("settings.spf"));  // nothing is written until it is switched
  ClickButton(m.noGuessButton);
  EXPECT_EQ(m.noGuessButton.caption, "No guessing: on");
  EXPECT_EQ(m.noGuessButton.x, 400 - m.noGuessButton.w / 2);
  EXPECT_EQ(common::ReadFile("settings.spf"), "noguess on\n");
  ClickButton(m.expertButton);
  game().Advance(2200);
  ClickCell(12, 7);
  EXPECT_TRUE(field().noGuess);
  EXPECT_TRUE(solver::ClearsWithoutGuess(30, 16, MineLayout(field()), CellIndex(field(), 12, 7)));
  EXPECT_EQ(game().Quit(), 0);

  ASSERT_TRUE(Launch(5));  // read again at the next start
  EXPECT_EQ(g().screen.menu.noGuessButton.caption, "No guessing: on");
  EXPECT_EQ(game().Quit(), 0);
}

TEST_F(SparkfuseGame, DamagedSettingsAndStatisticsReadAsWhatTheyStillSay) {
  ASSERT_TRUE(common::WriteFileAtomic("settings.spf", std::string("\0\xFFnoguess", 9)));
  ASSERT_TRUE(common::WriteFileAtomic(
      "stats.spf", "sparkfuse-statistics 1\nmode 0 4 2 1 2 9x 50\nmode 1 3 1 0 1 400 400\nwin"));
  ASSERT_TRUE(Launch(3));
  EXPECT_EQ(g().screen.menu.noGuessButton.caption, "No guessing: off");
  EXPECT_EQ(g().run.stats.modes[0], ModeStatistics{});
  EXPECT_EQ(g().run.stats.modes[1], (ModeStatistics{3, 1, 0, 1, 400, 400}));
  ClickButton(g().screen.menu.bestTimeButton);
  ClickButton(g().screen.menu.statisticsButton);
  EXPECT_EQ(g().screen.menuPage, kPageStatistics);
  game().Advance(100);
  EXPECT_TRUE(core::RecordedMessages().empty());
  EXPECT_EQ(game().Quit(), 0);
}

TEST_F(SparkfuseGame, ALostGameCountsAndAStatisticsFileThatCannotBeWrittenIsTold) {
  fs::remove("stats.spf");
  fs::create_directory("stats.spf");
  ASSERT_TRUE(Launch(3));
  Play(0);
  ClickCell(4, 4);
  for (int c = 0; c < 9 && !field().gameOver; ++c)
    for (int r = 0; r < 9 && !field().gameOver; ++r)
      if (field().at(c, r).value == kMine) ClickCell(c, r);
  ASSERT_TRUE(field().gameOver);
  EXPECT_EQ(g().run.stats.modes[0], (ModeStatistics{1, 0, 0, 0, 0, 0}));
  const auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, core::MessageKind::kWarning);
  EXPECT_NE(messages[0].text.find("The statistics could not be saved to \"stats.spf\""),
            std::string::npos)
      << messages[0].text;
  EXPECT_EQ(game().Quit(), 0);
}

TEST_F(SparkfuseGame, TheArrowKeysWalkTheMenusButtonsAndEnterPressesThem) {
  ASSERT_TRUE(Launch());
  game().PressVk(13);  // nothing highlighted: Enter does nothing
  EXPECT_EQ(g().screen.menuPage, kPageMain);
  EXPECT_EQ(g().screen.highlight, -1);
  game().PressVk(kKeyDown);  // the top button first
  EXPECT_EQ(g().screen.highlight, 0);
  EXPECT_EQ(g().screen.menu.newGameButton.color, 0xFF0000u);
  game().PressVk(kKeyUp);  // round to "Quit"
  EXPECT_EQ(g().screen.highlight, 4);
  game().PressVk(kKeyDown);
  game().PressVk(kKeyDown);
  game().PressVk(13);
  EXPECT_EQ(g().screen.menuPage, kPageBestTimes);
  EXPECT_EQ(g().screen.highlight, 0);  // a new page starts at its top button
  game().PressVk(kKeyDown);
  game().PressVk(13);  // "Back"
  EXPECT_EQ(g().screen.menuPage, kPageMain);
  game().MoveMouse(5, 5);  // the mouse takes over
  game().Advance(100);
  EXPECT_EQ(g().screen.highlight, -1);
  EXPECT_EQ(g().screen.menu.newGameButton.color, 0xFFFFFFu);
  EXPECT_EQ(game().Quit(), 0);
}

// Installed, the data folder is read-only: a won game's time goes to top.spf in the
// player's folder, and the next start shows it from there.
TEST_F(SparkfuseGame, InstalledItKeepsItsBestTimesInThePlayersFolder) {
  common::testing::InstalledGame installed("sparkfuse");
  ASSERT_TRUE(installed.ok());
  ASSERT_TRUE(Launch(21));
  Play(1);
  ClickCell(8, 8);
  for (int col = 0; col < 16; ++col)
    for (int row = 0; row < 16; ++row) {
      if (field().at(col, row).opened || field().at(col, row).value == kMine) continue;
      if (256 - field().openCount - 40 == 1) field().elapsed = 42.3f;
      ClickCell(col, row);
    }
  ASSERT_TRUE(field().won);
  EXPECT_EQ(game().Quit(), 0);
  EXPECT_EQ(common::ReadFile(installed.user() / "top.spf"),
            std::string("\xE7\x03\x2A\x00\xE7\x03\xE7\x03", 8));
  EXPECT_EQ(
      ParseStatistics(common::ReadFile(installed.user() / "stats.spf").value_or("")).modes[1].won,
      1u);

  ASSERT_TRUE(Launch());
  ClickButton(g().screen.menu.bestTimeButton);
  EXPECT_EQ(g().screen.menuPage, kPageBestTimes);
  EXPECT_EQ(field().bestTimes, (BestTimes{999, 42, 999, 999}));
  EXPECT_EQ(game().Quit(), 0);
  EXPECT_EQ(installed.Changes(), "");
}

// On a desktop that scales by 2 the window is twice the size and shows the same picture
// scaled; a click on the window reaches the cell drawn under it. MF_WINDOW_SCALE=1
// keeps the window at its own size all the same.
TEST_F(SparkfuseGame, AtScaleTwoTheWindowDoublesAndAClickReachesTheSameCell) {
  struct Run {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool opened = false;
  };
  const char* forced = std::getenv("MF_WINDOW_SCALE");
  const std::string forcedBefore = forced ? forced : "";
  const auto play = [&](int scale) {
    Run r;
    setenv("GDK_SCALE", "2", 1);
    if (scale == 1)
      setenv("MF_WINDOW_SCALE", "1", 1);
    else
      unsetenv("MF_WINDOW_SCALE");
    // Clicks land on the window in its own pixels, as the desktop sends them.
    scale_ = scale;
    if (!Launch(21)) return r;
    Play(1);
    ClickCell(3, 4);
    r.opened = field().at(3, 4).opened;
    game().MoveMouse(0, 0);
    game().Advance(100);
    r.pixels = game().Capture(&r.width, &r.height);
    EXPECT_EQ(game().Quit(), 0);
    return r;
  };
  const Run one = play(1), two = play(2);
  if (forced)
    setenv("MF_WINDOW_SCALE", forcedBefore.c_str(), 1);
  else
    unsetenv("MF_WINDOW_SCALE");
  unsetenv("GDK_SCALE");
  scale_ = 1;
  EXPECT_TRUE(one.opened);
  EXPECT_TRUE(two.opened);
  ASSERT_EQ(one.width, 800);
  ASSERT_EQ(two.width, 1600);
  ASSERT_EQ(two.height, 1200);
  // Each 2 x 2 block of the larger picture averages to the pixel it scales; pictures
  // drawn with smoothing differ a little at their edges.
  long total = 0;
  int far = 0;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x)
      for (int shift : {0, 8, 16}) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += (two.pixels[(2 * y + dy) * two.width + 2 * x + dx] >> shift) & 0xFF;
        const int d =
            std::abs(sum / 4 - static_cast<int>((one.pixels[y * one.width + x] >> shift) & 0xFF));
        total += d;
        far += d > 32;
      }
  const double samples = 3.0 * one.width * one.height;
  EXPECT_LT(total / samples, 3.0);
  EXPECT_LT(far / samples, 0.01);
}

TEST_F(SparkfuseGame, MissingOrBrokenResourcesEndWithAMessage) {
  const fs::path pack = "data/texpack1.mpx";
  auto original = common::ReadFile(pack);
  ASSERT_TRUE(original);
  auto font = common::ReadFile("data/font.nfa");
  ASSERT_TRUE(font);
  std::string garbledLogo;
  ASSERT_TRUE(GarbleLogo(*original, &garbledLogo));

  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* mentioned;  // in the message
  } cases[] = {
      {"no archive", [&] { fs::remove(pack); }, "font.bmp"},
      {"cut archive",
       [&] { common::WriteFileAtomic(pack, original->substr(0, original->size() / 2)); },
       "font.bmp"},
      {"garbled logo", [&] { common::WriteFileAtomic(pack, garbledLogo); }, "logo.png"},
      {"no font file", [&] { fs::remove("data/font.nfa"); }, "font.nfa"},
      {"empty font file", [&] { common::WriteFileAtomic("data/font.nfa", ""); }, "font.nfa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(common::WriteFileAtomic(pack, *original));
    ASSERT_TRUE(common::WriteFileAtomic("data/font.nfa", *font));
    c.damage();
    const std::string text = LaunchExpectingFailure();
    EXPECT_NE(text.find(c.mentioned), std::string::npos) << text;
  }
}

// The player reads one line that names the file and what helps; the reason in the zip
// library's or the decoder's words goes to the log only.
TEST_F(SparkfuseGame, ABrokenTextureArchiveAsksForAReinstall) {
  const fs::path pack = "data/texpack1.mpx";
  auto original = common::ReadFile(pack);
  ASSERT_TRUE(original);
  std::string garbledLogo;
  ASSERT_TRUE(GarbleLogo(*original, &garbledLogo));

  const struct {
    const char* name;
    std::function<void()> damage;
    const char* box;
    const char* logged;
  } cases[] = {
      {"not a zip", [&] { common::WriteFileAtomic(pack, std::string(4000, 'x')); },
       "Cannot load \"font.bmp\": data/texpack1.mpx is damaged; please reinstall the game.",
       "the archive is damaged (Not a zip archive)"},
      {"cut archive",
       [&] { common::WriteFileAtomic(pack, original->substr(0, original->size() / 2)); },
       "Cannot load \"font.bmp\": data/texpack1.mpx is damaged; please reinstall the game.",
       "the archive is damaged ("},
      {"no archive", [&] { fs::remove(pack); },
       "Cannot load \"font.bmp\": data/texpack1.mpx is missing; please reinstall the game.",
       "the archive is missing"},
      {"garbled logo", [&] { common::WriteFileAtomic(pack, garbledLogo); },
       "Cannot load \"logo.png\": data/texpack1.mpx is damaged; please reinstall the game.",
       "the picture does not decode ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(common::WriteFileAtomic(pack, *original));
    c.damage();
    ::testing::internal::CaptureStderr();
    const std::string text = LaunchExpectingFailure();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, c.box);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  }
}

// No sound device: the audio system starts, but its device cannot be opened (a disk
// "device" in a folder that does not exist), so the engine's sound start fails.
TEST_F(SparkfuseGame, WithoutASoundDeviceTheGamePlaysOnSilently) {
  core::testing::NoSoundDevice no_sound;
  ASSERT_TRUE(no_sound.ok()) << SDL_GetError();

  ASSERT_TRUE(Launch(3));
  EXPECT_FALSE(g().run.soundOn);
  EXPECT_TRUE(
      std::all_of(g().run.sounds.begin(), g().run.sounds.end(), [](TSound s) { return !s; }));
  // Every path that asks for a sound: buttons, an opening, a refused flag, a lost game
  // with its explosions, Escape and a new field.
  Play(2);
  ClickCell(15, 8);
  ASSERT_GT(Opened(), 0);
  int flagged = 0;
  for (int i = 0; i < 30 * 16 && flagged <= 99; ++i)
    if (!field().at(i % 30, i / 30).opened) {
      ClickCell(i % 30, i / 30, MouseButton::kRight);
      ++flagged;
    }
  EXPECT_EQ(field().flagsLeft, 0);
  for (int c = 0; c < 30 && !field().gameOver; ++c)
    for (int r = 0; r < 16 && !field().gameOver; ++r)
      if (field().at(c, r).value == kMine && !field().at(c, r).flagged) ClickCell(c, r);
  ASSERT_TRUE(field().gameOver);
  game().Advance(6200);
  EXPECT_EQ(CountValue(kMine), 0);
  game().PressVk(13);
  game().PressVk(27);
  EXPECT_TRUE(g().screen.inMenu);
  EXPECT_TRUE(core::RecordedMessages().empty());
  EXPECT_EQ(game().Quit(), 0);
}

TEST_F(SparkfuseGame, AMissingSoundOnlyFallsSilent) {
  fs::remove("data/sounds/expl.wav");
  common::WriteFileAtomic("data/sounds/click.wav", "RIFF");
  ASSERT_TRUE(Launch(3));
  EXPECT_EQ(g().run.sounds[static_cast<std::size_t>(SoundId::kExpl)], 0u);
  EXPECT_EQ(g().run.sounds[static_cast<std::size_t>(SoundId::kClick)], 0u);
  EXPECT_NE(g().run.sounds[static_cast<std::size_t>(SoundId::kOpen)], 0u);
  Play(0);  // clicks on buttons are silent now
  ClickCell(4, 4);
  EXPECT_GT(Opened(), 0);
  EXPECT_TRUE(core::RecordedMessages().empty());
}

}  // namespace
