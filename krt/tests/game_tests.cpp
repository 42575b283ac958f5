// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program run headless: start-up, intro, menu, play through real clicks, the win
// screen, and the files it reads being missing or wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/installed_game.h"
#include "core/app.h"
#include "core/audio.h"
#include "core/message.h"
#include "core/testing.h"
#include "item_layout.h"
#include "krt/game.h"
#include "map/map.h"

namespace {

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;
using krt::testing::ItemLayout;

constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr int kSpace = 32;
// Handed to krt::RunKrt on each start made through RunSeeded, so whatever the program draws from
// the seed repeats from run to run.
constexpr std::uint64_t kSeed = 20091114;

// The program run with the tests' seed.
int RunSeeded() {
  // GameSession is given a callable without arguments, so the seed is bound here.
  return krt::RunKrt(kSeed);
}
// The running program's state.
krt::TProgram& P() {
  // A reference rather than a copy: tests watch live fields through it, and make their own changes
  // to the state inside InGame.
  return krt::State();
}

// A map file from rows: '#' hole, anything else a playable cell.
std::string MapBytes(const std::vector<std::string>& rows, int bombs, int treasures,
                     int others = 0) {
  // The rows must be non-empty and equally long, because the first one gives the width and each
  // cell is then read from its own row.
  map::TMapFile f;
  // MaxX and MaxY are last indices, not sizes: rows of six characters give MaxX 5.
  f.MaxX = static_cast<std::uint16_t>(rows[0].size() - 1);
  f.MaxY = static_cast<std::uint16_t>(rows.size() - 1);
  f.Holes.clear();
  // Holes are stored column by column, so x is the outer loop. With a height of 4, cell (1, 2)
  // lands at index 1 * 4 + 2 = 6.
  for (int x = 0; x < f.Width(); ++x)
    for (int y = 0; y < f.Height(); ++y) f.Holes.push_back(rows[y][x] == '#' ? 1 : 0);
  // Counts are stored in one byte, so a value above 255 would wrap.
  f.Options.Items[map::kBomb].Count = static_cast<std::uint8_t>(bombs);
  f.Options.Items[map::kTreasure].Count = static_cast<std::uint8_t>(treasures);
  // Kinds 3 to 7 are the flasks and pluses; they share one count, which is zero unless the caller
  // asks for more.
  for (int k = 3; k <= 7; ++k) f.Options.Items[k].Count = static_cast<std::uint8_t>(others);
  return map::EncodeMapFile(f);
}

// The width comes first although the outer vector holds the rows: Field(4, 3) gives three strings
// of four dots.
std::vector<std::string> Field(int w, int h) {
  return std::vector<std::string>(h, std::string(w, '.'));
}

// Each test owns a private run folder and at most one session at a time. Helpers build on each
// other: Start, then StartInMenu, then StartPlaying. Level files and settings must be written
// before the first of these, since the program reads them as it starts.
class KrtGame : public ::testing::Test {
 protected:
  void SetUp() override { FreshRunDir(); }
  // A fresh copy of the runtime folder without its settings file, no message shown yet.
  void FreshRunDir() {
    dir_.reset();  // back to the first folder before a fresh copy is made
    dir_ = std::make_unique<RunDir>(MF_RUN_DIR "/krt");
    ASSERT_TRUE(dir_->ok());
    // With no settings file the next start has to fall back to defaults. Removing a file that is
    // not there is no error.
    fs::remove("Setup.ini");
    // StartExpectingAnEndNaming demands exactly one message, so those left by an earlier run must
    // not be counted.
    core::ClearRecordedMessages();
  }
  void TearDown() override {
    // The session ends before its folder is taken away, since the program works with files in
    // there.
    game_.reset();
    dir_.reset();
  }

  // Replaces the level list with these maps (title, bytes), listed in order.
  void WriteLevels(const std::vector<std::pair<std::string, std::string>>& maps) {
    // The list has two lines for each level, the path with backslashes and then the title in code
    // page 1251, both ended by CR LF.
    std::string list;
    int n = 0;
    for (const auto& [title, bytes] : maps) {
      // Numbering starts at 1, so the first entry is Level1.map.
      const std::string file = "Level" + std::to_string(++n) + ".map";
      ASSERT_TRUE(common::WriteFileAtomic("Data/Maps/" + file, bytes));
      list += "Data\\Maps\\" + file + "\r\n" + common::Utf8ToCp1251(title) + "\r\n";
    }
    ASSERT_TRUE(common::WriteFileAtomic("Data/Maps/Maps.TXT", list));
  }

  void Start() {
    // Assignment builds the new session before it destroys the old one. A test that starts the
    // program twice therefore resets game_ first.
    game_ = std::make_unique<GameSession>(RunSeeded);
    ASSERT_TRUE(game_->Start());
  }
  // Starts the program, which ends at once with 1 after one message that names `mentions`.
  void StartExpectingAnEndNaming(const std::string& mentions) {
    game_ = std::make_unique<GameSession>(RunSeeded);
    // The result is ignored on purpose, because here the program is expected to end instead of
    // coming up.
    game_->Start();
    ASSERT_TRUE(game_->WaitForExit(2000));
    EXPECT_EQ(game_->ExitCode(), 1);
    const auto messages = core::RecordedMessages();
    // Stops here on a wrong count, since the next line reads messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(mentions), std::string::npos) << messages[0].text;
  }
  void StartInMenu() {
    Start();
    // Escape leaves the intro at once, so tests need not sit through its stages.
    game_->PressVk(kEsc);
    ASSERT_EQ(P().Screen, krt::kMenu);
  }
  // Menu, then "Новая игра": the first level is being played.
  void StartPlaying() {
    StartInMenu();
    // Button arrays are used from index 1; main button 1 starts a new game.
    Click(P().Menu.MainButtons[1]);
    ASSERT_EQ(P().Screen, krt::kPlay);
  }

  // Aims at the middle of the button. Dividing by 2.0f keeps the half pixel: X 67 with W 125 gives
  // 129.5.
  void Click(const krt::tMenuButton& b) { game_->Click(b.X + b.W / 2.0f, b.Y + b.H / 2.0f); }
  // Screen position of a cell's centre, worked out from the current camera and zoom at each call.
  // Raising CamX by 100 moves the cell 100 pixels to the left.
  float CellX(int x) { return P().Map.OriginX - P().Level.CamX + x * P().Level.Zoom.CellSize; }
  float CellY(int y) { return P().Map.OriginY - P().Level.CamY + y * P().Level.Zoom.CellSize; }
  void ClickCell(int x, int y) { game_->Click(CellX(x), CellY(y)); }
  // The icon is centred near the bottom edge; in an 800x600 window the click lands at (400, 573).
  void ClickSpellIcon() { game_->Click(P().Settings.ScreenW / 2.0f, P().Settings.ScreenH - 27.0f); }
  // Enough updates for a reveal and a whole pickup effect.
  void LetEffectsRun() { game_->Advance(1200); }

  // Puts items where the rows say ('B' bomb, 'T' treasure, 'r' 'b' flasks, 'R' 'G' 'U'
  // pluses, '.' none) on the loaded level and sets the counters to match.
  void Arrange(const std::vector<std::string>& rows) {
    // The rows must cover the whole loaded map. Only Empty and Item of a cell are changed, so
    // opened cells stay opened and a hole stays a hole even where its row shows a dot.
    game_->InGame([&] {
      krt::TMap& map = P().Map;
      // The position in this string is the item kind: 'B' is 1, 'T' is 2 and 'U' is 7. The '?'
      // merely fills index 0 and is not meant for rows.
      const std::string kinds = "?BTrbRGU";
      // Clears both the counts and the found numbers, so that the loop below counts up from zero.
      for (int k = 1; k <= 7; ++k) P().Level.MapOptions.Items[k] = {};
      for (int x = 0; x <= map.MaxX; ++x)
        for (int y = 0; y <= map.MaxY; ++y) {
          krt::TMapCell& c = map.Cells[x][y];
          const auto k = kinds.find(rows[y][x]);
          c.Empty = k == std::string::npos;
          c.Item = c.Empty ? 0 : static_cast<std::uint8_t>(k);
          if (!c.Empty) ++P().Level.MapOptions.Items[static_cast<int>(k)].Count;
        }
      // Has to wait until the last item is placed, because a cell's number depends on the cells
      // around it.
      krt::CountNeighbours(map);
    });
  }

  // Declared before game_ and so destroyed after it, which gives the same order as TearDown.
  std::unique_ptr<RunDir> dir_;
  std::unique_ptr<GameSession> game_;
};

// ---------------------------------------------------------------------------------------
// Start-up and the intro

// Installed, the data folder is read-only: the settings chosen in the menu go to the
// player's folder, and the next start takes them from there.
TEST_F(KrtGame, InstalledItKeepsTheChosenSettingsInThePlayersFolder) {
  common::testing::InstalledGame installed("krt");
  ASSERT_TRUE(installed.ok());
  const fs::path mine = installed.user() / "Setup.ini";
  StartInMenu();
  // The first start has already written the defaults, and into the player's folder.
  EXPECT_EQ(common::ReadFile(mine), krt::SettingsText(krt::TSettings{}));
  Click(P().Menu.MainButtons[4]);
  Click(P().Menu.OptionButtons[2]);  // 1024x768
  Click(P().Menu.OptionButtons[7]);  // apply
  EXPECT_EQ(core::GetScreenOptions().width, 1024);
  EXPECT_EQ(game_->Quit(), 0);
  // The first session must be gone before Start builds the next one.
  game_.reset();
  // Defaults except for the size, which is the one thing changed in the menu.
  krt::TSettings chosen;
  chosen.ScreenW = 1024;
  chosen.ScreenH = 768;
  EXPECT_EQ(common::ReadFile(mine), krt::SettingsText(chosen));

  // The menu is not touched this time, so the size can come only from the saved file.
  Start();
  EXPECT_EQ(core::GetScreenOptions().width, 1024);
  EXPECT_EQ(core::GetScreenOptions().height, 768);
  EXPECT_EQ(game_->Quit(), 0);
  game_.reset();
  EXPECT_EQ(common::ReadFile(mine), krt::SettingsText(chosen));
  EXPECT_EQ(installed.Changes(), "");
}

TEST_F(KrtGame, FirstStartOpensTheWindowAndWritesDefaultSettings) {
  Start();
  const core::ScreenOptions screen = core::GetScreenOptions();
  EXPECT_EQ(screen.width, 800);
  EXPECT_EQ(screen.height, 600);
  EXPECT_FALSE(screen.fullscreen);
  EXPECT_EQ(core::Caption(), "qorvin's \"Тихая шахта\" (14.11.09)");
  // FreshRunDir removed this file, so whatever is found here was written by this start.
  auto text = common::ReadFile("Setup.ini");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, krt::SettingsText(krt::TSettings{}));
  // The first level is loaded and its music started while the intro runs; the howl
  // greets the player once the sounds are loaded.
  EXPECT_EQ(P().Screen, krt::kIntro);
  EXPECT_TRUE(P().SoundOK);
  EXPECT_EQ(P().SoundPlays[krt::kSoundHowl], 1);
  EXPECT_EQ(P().MusicPlays, 1);
  // The number of levels in the list that comes with the runtime folder.
  EXPECT_EQ(P().LastLevel, 8);
  EXPECT_EQ(P().Game.Red, 1);
  EXPECT_EQ(P().Game.Blue, 1);
  // The howl and the music really reach the mixer.
  for (int i = 0; i < 100 && core::AudibleSamples() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The mixer runs in real time and not in game time, so the loop above waits for it with sleeps,
  // at most 100 * 20 ms = 2 seconds.
  EXPECT_GT(core::AudibleSamples(), 0u);
  EXPECT_EQ(game_->Quit(), 0);
}

// The pieces need no system soundfont: they play with the one the game brings.
TEST_F(KrtGame, MusicPlaysWithTheGamesOwnSoundfont) {
  Start();
  EXPECT_TRUE(core::MusicPlaying());
  const std::string fonts = core::MusicSoundFonts();
  // Several fonts would be joined with ';', so its absence shows that a single one is in use.
  EXPECT_TRUE(fonts.ends_with("Music.sf2") && fonts.find(';') == std::string::npos) << fonts;
  EXPECT_EQ(game_->Quit(), 0);
}

TEST_F(KrtGame, SettingsFromTheFileShapeTheWindowAndTheMenu) {
  struct Case {
    const char* name;
    std::string fullscreenLine;
    int width, height;
    bool fullscreen;
    bool ours;  // false: the window gets the defaults and the file is rewritten
  };
  // The second case shows that lower-case "true" means windowed and yet leaves the file valid. In
  // the last two a single bad dimension, zero or negative, makes the whole file count as not ours.
  const Case cases[] = {{"1024 x 768 windowed", "FALSE", 1024, 768, false, true},
                        {"only TRUE counts", "true", 1280, 800, false, true},
                        {"no width", "FALSE", 0, 600, false, false},
                        {"no height", "FALSE", 800, -600, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = krt::SettingsText(krt::TSettings{});
    auto replaceLine = [&](int line, const std::string& value) {
      std::size_t start = 0;
      for (int i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
      text.replace(start, text.find("\r\n", start) - start, value);
    };
    replaceLine(4, std::to_string(c.width));
    replaceLine(6, std::to_string(c.height));
    replaceLine(10, c.fullscreenLine);
    ASSERT_TRUE(common::WriteFileAtomic("Setup.ini", text));
    Start();
    // One bad dimension discards both, so 0 x 600 as well as 800 x -600 open at 800x600.
    const int width = c.ours ? c.width : 800, height = c.ours ? c.height : 600;
    const core::ScreenOptions screen = core::GetScreenOptions();
    EXPECT_EQ(screen.width, width);
    EXPECT_EQ(screen.height, height);
    EXPECT_EQ(screen.fullscreen, c.fullscreen);
    EXPECT_EQ(P().Menu.MainButtons[1].Y, krt::LayOutMenu(width, height, 8).MainButtons[1].Y);
    // A cell starts at a tenth of the window height in whole pixels: 768 gives 76, 800 gives 80
    // and 600 gives 60.
    EXPECT_EQ(P().Level.Zoom.CellSize, height / 10);
    if (c.ours)
      EXPECT_EQ(*common::ReadFile("Setup.ini"), text) << "a file of ours is not rewritten";
    else
      EXPECT_EQ(*common::ReadFile("Setup.ini"), krt::SettingsText(krt::TSettings{}));
    EXPECT_EQ(game_->Quit(), 0);
    // Ends this session before the next round replaces Setup.ini and starts another.
    game_.reset();
  }
}

TEST_F(KrtGame, IntroRunsItsStagesInTimeAndEndsInTheMenu) {
  Start();
  // Moon fades for 200 updates, then the intro tune joins.
  game_->Advance(190 * 11);
  // Times are written as updates * 11. The checks sit some updates to either side of each change,
  // so they do not depend on the exact update at which it happens.
  EXPECT_GT(P().Intro.MoonAlpha, 0);
  EXPECT_EQ(P().SoundPlays[krt::kIntroStream], 0);
  game_->Advance(20 * 11);
  EXPECT_EQ(P().SoundPlays[krt::kIntroStream], 1);
  // 266 updates of waiting, then the logo grows by 2 every 5 updates to 128.
  game_->Advance(50 * 11);  // about update 260
  EXPECT_GE(P().Intro.IntroWait, 15);
  EXPECT_EQ(P().Intro.LogoSize, 16);
  game_->Advance(20 * 11);  // about 280
  EXPECT_LT(P().Intro.IntroWait, 15);
  // Growing from 16 to 128 by 2 takes 56 steps, or 280 updates at 5 a step; this check and the
  // next lie on either side of the end.
  game_->Advance(270 * 11);  // about 550: still growing
  EXPECT_LT(P().Intro.LogoSize, 128);
  game_->Advance(20 * 11);  // about 570: grown, holding
  EXPECT_EQ(P().Intro.LogoSize, 128);
  // Full size with the angle still zero tells the holding stage from the spin that follows.
  EXPECT_EQ(P().Intro.LogoAngle, 0);
  // Holding for 268 updates, then the logo spins out while the line fades, 3 a step.
  game_->Advance(240 * 11);  // about 810
  EXPECT_EQ(P().Intro.LogoAngle, 0);
  EXPECT_EQ(P().Screen, krt::kIntro);
  game_->Advance(45 * 11);  // about 855
  EXPECT_GT(P().Intro.LogoAngle, 0);
  game_->Advance(35 * 11);  // about 890
  EXPECT_EQ(P().Screen, krt::kIntro);
  // Read as late as possible before the intro ends, so the one extra piece counted below belongs
  // to the change to the menu.
  const int musicBefore = P().MusicPlays;
  game_->Advance(40 * 11);  // about 930
  EXPECT_EQ(P().Screen, krt::kMenu);
  EXPECT_EQ(P().MenuPage, krt::kTitlePage);
  EXPECT_EQ(P().MusicPlays, musicBefore + 1) << "the menu starts a new piece";
}

TEST_F(KrtGame, EscapeEarlyInTheIntroSkipsTheIntroTune) {
  Start();
  // Half of the 200 updates after which the tune would join.
  game_->Advance(100 * 11);
  game_->PressVk(kEsc);
  EXPECT_EQ(P().Screen, krt::kMenu);
  // About 272 more updates, which takes the total well past 200: the tune would have been heard by
  // now if leaving the intro had not cancelled it.
  game_->Advance(3000);
  EXPECT_EQ(P().SoundPlays[krt::kIntroStream], 0);
}

TEST_F(KrtGame, SoundVolumeZeroSilencesEverything) {
  krt::TSettings quiet;
  quiet.SoundVolume = 0;
  // Written before the start, so the program finds a valid file and keeps it.
  ASSERT_TRUE(krt::WriteSettings(quiet, "Setup.ini"));
  StartPlaying();
  // The sample counter is compared with this baseline instead of zero, so sound from earlier
  // sessions in the same process does not matter.
  const std::uint64_t audible = core::AudibleSamples();
  game_->Advance(3000);
  ClickCell(0, 0);
  game_->Advance(1000);
  // Game time does not drive the mixer, so it gets some real time in which stray sound could show
  // up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(P().SoundOK) << "the streams are loaded all the same";
  // Sound slots run from 1 to 12.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(P().SoundPlays[k], 0) << "sound " << k;
  EXPECT_EQ(P().MusicPlays, 0);
  EXPECT_EQ(core::AudibleSamples(), audible) << "the mixer heard nothing";
  EXPECT_EQ(*common::ReadFile("Setup.ini"), krt::SettingsText(quiet)) << "the file is ours";
}

TEST_F(KrtGame, PointerSpriteHangsFromTheHotSpotOutsideTheIntro) {
  Start();
  game_->Advance(500);
  // Frames drawn without game time passing differ only where the pointer is drawn.
  auto block = [&](float px, float py, int x0, int y0) {
    game_->MoveMouse(px, py);
    int w = 0, h = 0;
    const std::vector<std::uint32_t> pixels = game_->Capture(&w, &h);
    std::vector<std::uint32_t> out;
    for (int y = y0; y < y0 + 32; ++y)
      for (int x = x0; x < x0 + 32; ++x) out.push_back(pixels[static_cast<std::size_t>(y) * w + x]);
    return out;
  };
  EXPECT_EQ(block(300, 300, 300, 300), block(600, 100, 300, 300)) << "no pointer on the intro";
  game_->PressVk(kEsc);
  const auto with = block(300, 300, 300, 300);
  const auto without = block(600, 100, 300, 300);
  EXPECT_NE(with, without) << "the pointer below and right of its hot spot";
  // 300 - 32 = 268, so this block ends at pixel 299, just short of the hot spot in both
  // directions.
  EXPECT_EQ(block(300, 300, 268, 268), block(600, 100, 268, 268)) << "nothing above and left";
  game_->MoveMouse(300, 300);
  game_->MouseDown(MouseButton::kLeft);
  // The block helper moves the mouse to where it already is, so the button stays down for this
  // capture.
  const auto pressed = block(300, 300, 300, 300);
  game_->MouseUp(MouseButton::kLeft);
  EXPECT_NE(pressed, with) << "the pressed picture while the button is held";
  EXPECT_NE(pressed, without);
}

// ---------------------------------------------------------------------------------------
// Files that are missing or wrong

TEST_F(KrtGame, NoPlayableLevelEndsWithAClearMessage) {
  // The list itself is well formed, but its one entry names a map that does not exist; the message
  // is then expected to name the list.
  ASSERT_TRUE(common::WriteFileAtomic("Data/Maps/Maps.TXT", "Data\\Maps\\Gone.map\r\nПусто\r\n"));
  StartExpectingAnEndNaming("Maps.TXT");
}

TEST_F(KrtGame, MissingLevelListOrUnreadableMapEndsWithAClearMessage) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"list missing", [] { fs::remove("Data/Maps/Maps.TXT"); }, "Maps.TXT"},
      {"first map cut short",
       [] {
         // The length is passed explicitly because the text contains zero bytes, at the first of
         // which a plain C string would end.
         ASSERT_TRUE(
             common::WriteFileAtomic("Data/Maps/Short.map", std::string("\x09\0\x09\0", 4)));
         ASSERT_TRUE(
             common::WriteFileAtomic("Data/Maps/Maps.TXT", "Data\\Maps\\Short.map\r\nx\r\n"));
       },
       "Short.map"},
      // Defaults cannot be written over a folder of that name.
      {"settings unwritable", [] { fs::create_directory("Setup.ini"); }, "Setup.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each kind of damage needs an undamaged folder, since the cases do not repair what they
    // break.
    FreshRunDir();
    c.damage();
    // An ASSERT inside a helper returns from that helper alone; this wrapper makes its failure end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(StartExpectingAnEndNaming(c.mentions));
    // The session has to be gone before the next round swaps the folder under it.
    game_.reset();
  }
}

TEST_F(KrtGame, WithoutTheEngineLibraryTheProgramSaysSoAndEnds) {
  // A process of its own: a library once loaded stays loaded in this one.
  fs::remove_all("DLL");
  // The dummy drivers and the empty DISPLAY keep the child from opening a window or a sound
  // device. Since popen reads standard output alone, 2>&1 brings the error text along.
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= ./krt 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // This is a wait status and not a bare exit code, so non-zero also covers an end by a signal.
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("Error while loading ZETRA Engine"), std::string::npos) << out;
}

// ---------------------------------------------------------------------------------------
// Menu

TEST(KrtMenuLayout, ButtonsFollowTheScreenSize) {
  const krt::tMenu m = krt::LayOutMenu(800, 600, 3);
  auto rect = [](const krt::tMenuButton& b) { return std::vector<int>{b.X, b.Y, b.W, b.H}; };
  // The five main buttons share one row.
  const int mainX[6] = {0, 67, 200, 333, 467, 600};
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(rect(m.MainButtons[i]), (std::vector<int>{mainX[i], 533, 125, 44})) << "main " << i;
  const std::vector<int> options[9] = {{},
                                       {80, 80, 144, 29},
                                       {240, 80, 144, 29},
                                       {400, 80, 144, 29},
                                       {560, 80, 144, 29},
                                       {218, 132, 348, 36},
                                       {218, 177, 348, 36},
                                       {133, 303, 251, 38},
                                       {416, 303, 251, 38}};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(rect(m.OptionButtons[i]), options[i]) << "option " << i;
  // With three levels, the first two stand in the left column at x 133 and the third opens the
  // right one at x 408.
  const auto& l = m.LevelButtons;
  EXPECT_EQ(rect(l[1]), (std::vector<int>{133, 53, 251, 44}));
  EXPECT_EQ((std::vector<int>{l[2].X, l[2].Y}), (std::vector<int>{133, 107}));
  EXPECT_EQ((std::vector<int>{l[3].X, l[3].Y}), (std::vector<int>{408, 53}));
}

TEST(KrtMenuLayout, LevelPageSplitsOneToFourLevelsIntoTwoColumns) {
  // Indexed by the number of levels, then left and right. The left column gets n / 2 + 1 in whole
  // numbers, so four levels split into 3 and 1 rather than evenly.
  const int expected[5][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}};
  for (int n = 1; n <= 4; ++n) {
    const krt::tMenu m = krt::LayOutMenu(800, 600, n);
    // One entry more than there are levels, because index 0 is not used.
    ASSERT_EQ(m.LevelButtons.size(), static_cast<std::size_t>(n + 1));
    int left = 0, right = 0;
    // 400 is the middle of the 800-pixel window.
    for (int i = 1; i <= n; ++i) (m.LevelButtons[i].X < 400 ? left : right) += 1;
    EXPECT_EQ(left, expected[n][0]) << n << " levels";
    EXPECT_EQ(right, expected[n][1]) << n << " levels";
  }
}

TEST_F(KrtGame, LevelPageListsTheLevelsAndStartsTheChosenOne) {
  // Each map has its own width, so MaxX tells which one was loaded: the third is 6 wide and gives
  // 5.
  WriteLevels({{"Один", MapBytes(Field(4, 4), 1, 1)},
               {"Два", MapBytes(Field(5, 4), 1, 1)},
               {"Три", MapBytes(Field(6, 4), 1, 1)}});
  StartInMenu();
  Click(P().Menu.MainButtons[3]);
  EXPECT_EQ(P().MenuPage, krt::kLevelPage);
  EXPECT_EQ(P().Menu.LevelButtons[3].Caption, common::Utf8ToCp1251("Три"));
  const int clicks = P().SoundPlays[krt::kSoundClick];
  Click(P().Menu.LevelButtons[3]);
  EXPECT_EQ(P().SoundPlays[krt::kSoundClick], clicks + 1);
  EXPECT_EQ(P().Screen, krt::kPlay);
  EXPECT_EQ(P().LevelIndex, 3);
  EXPECT_EQ(P().Map.MaxX, 5);
  EXPECT_TRUE(P().GameStarted);
}

TEST_F(KrtGame, ReturnBeforeAnyGameOnlyClicksAndEscapeGoesToTheTitlePage) {
  StartInMenu();
  // Opens a page other than the title page first, so that the later Escape has something to leave.
  Click(P().Menu.MainButtons[4]);
  EXPECT_EQ(P().MenuPage, krt::kOptionsPage);
  const int clicks = P().SoundPlays[krt::kSoundClick];
  // Button 2 returns to a running game. None has been started, so the click is heard but the
  // screen stays.
  Click(P().Menu.MainButtons[2]);
  EXPECT_EQ(P().SoundPlays[krt::kSoundClick], clicks + 1);
  EXPECT_EQ(P().Screen, krt::kMenu);
  game_->PressVk(kEsc);
  EXPECT_EQ(P().MenuPage, krt::kTitlePage);
  EXPECT_EQ(P().Screen, krt::kMenu);
}

TEST_F(KrtGame, EscapeLeavesEveryScreenTheWayItShould) {
  StartPlaying();
  game_->PressVk(kEsc);
  EXPECT_EQ(P().Screen, krt::kMenu) << "play -> menu";
  Click(P().Menu.MainButtons[3]);
  game_->PressVk(kEsc);
  EXPECT_EQ(P().Screen, krt::kPlay) << "menu -> back to the game once one was started";
  EXPECT_EQ(P().MenuPage, krt::kLevelPage) << "the page is kept for the next visit";
  for (int key : {kEsc, kSpace, kEnter}) {
    // The win screen is set directly, which avoids playing a level to its end for each of the
    // three keys.
    game_->InGame([] { P().Screen = krt::kWin; });
    // About nine updates, so the program has run on the win screen before the key arrives.
    game_->Advance(100);
    game_->PressVk(key);
    EXPECT_EQ(P().Screen, krt::kMenu) << "win -> menu with key " << key;
  }
}

TEST_F(KrtGame, ExitButtonEndsTheProgram) {
  StartInMenu();
  Click(P().Menu.MainButtons[5]);
  ASSERT_TRUE(game_->WaitForExit(1000));
  EXPECT_EQ(game_->ExitCode(), 0);
}

TEST_F(KrtGame, OptionsWaitForApplyAndCancelRestoresTheFile) {
  StartInMenu();
  const std::string saved = *common::ReadFile("Setup.ini");
  Click(P().Menu.MainButtons[4]);
  Click(P().Menu.OptionButtons[2]);  // 1024 x 768, pending
  // The pending size is marked by '&' on both sides of its caption, while the old one loses the
  // marks.
  EXPECT_EQ(P().Menu.OptionButtons[2].Caption, "&1024x768&");
  EXPECT_EQ(P().Menu.OptionButtons[1].Caption, "800x600");
  Click(P().Menu.OptionButtons[5]);  // full screen
  Click(P().Menu.OptionButtons[6]);  // vertical sync
  // The switches change Settings in memory at once, whereas a new size waits in PendingW; the
  // window and the file follow on Apply.
  EXPECT_TRUE(P().Settings.Fullscreen);
  EXPECT_EQ(P().Menu.OptionButtons[5].Caption, common::Utf8ToCp1251("& Полноэкранный режим #"));
  EXPECT_EQ(P().Menu.OptionButtons[6].Caption,
            common::Utf8ToCp1251("& Вертикальная синхронизация &"));
  EXPECT_EQ(core::GetScreenOptions().width, 800) << "nothing changes before Apply";
  EXPECT_EQ(*common::ReadFile("Setup.ini"), saved);

  Click(P().Menu.OptionButtons[8]);  // Cancel
  EXPECT_EQ(P().MenuPage, krt::kTitlePage);
  // Cancel must undo the two switches as well as the pending size, and comparing the whole
  // structure covers them together.
  EXPECT_EQ(P().Settings, krt::TSettings{});
  EXPECT_EQ(P().PendingW, 800);

  Click(P().Menu.MainButtons[4]);
  Click(P().Menu.OptionButtons[2]);
  Click(P().Menu.OptionButtons[7]);  // Apply
  EXPECT_EQ(P().Settings.ScreenW, 1024);
  EXPECT_EQ(core::GetScreenOptions().width, 1024);
  EXPECT_EQ(core::GetScreenOptions().height, 768);
  EXPECT_EQ(P().Menu.MainButtons[5].X, krt::LayOutMenu(1024, 768, P().LastLevel).MainButtons[5].X)
      << "the menu is laid out again";
  EXPECT_EQ(P().Menu.OptionButtons[2].Caption, "&1024x768&");
  // 768 / 10 in whole numbers.
  EXPECT_EQ(P().Level.Zoom.CellSize, 76) << "the field zoom follows the new height";
  krt::TSettings expected;
  expected.ScreenW = 1024;
  expected.ScreenH = 768;
  EXPECT_EQ(*common::ReadFile("Setup.ini"), krt::SettingsText(expected));
}

TEST_F(KrtGame, NewGameRestartsTheCurrentLevelWithMaximaBackAtOne) {
  WriteLevels({{"A", MapBytes(Field(4, 4), 1, 1)},
               {"B", MapBytes(Field(5, 5), 1, 1)},
               {"C", MapBytes(Field(6, 6), 1, 1)}});
  StartInMenu();
  Click(P().Menu.MainButtons[3]);
  Click(P().Menu.LevelButtons[2]);
  // Raised by hand so that a return to 1 can be seen.
  game_->InGame([] { P().Game.RedMax = P().Game.BlueMax = 5; });
  game_->PressVk(kEsc);
  Click(P().Menu.MainButtons[1]);
  // A new game stays on the level last chosen instead of going back to the first.
  EXPECT_EQ(P().LevelIndex, 2);
  EXPECT_EQ(P().Map.MaxX, 4);
  EXPECT_EQ(P().Game.RedMax, 1);
  EXPECT_EQ(P().Game.BlueMax, 1);
}

// ---------------------------------------------------------------------------------------
// Play

TEST_F(KrtGame, BombsCostARedChargeThenRestartTheLevelKeepingTheMaxima) {
  WriteLevels({{"A", MapBytes(Field(8, 6), 3, 1)}});
  StartPlaying();
  // One red charge pays for the first bomb and leaves none for the second. RedMax is higher than
  // Red, so a refill after the restart can be told from a charge that was merely kept.
  game_->InGame([] {
    P().Game.RedMax = 3;
    P().Game.BlueMax = 2;
    P().Game.Red = 1;
  });
  Arrange({"B......B",  //
           "........",  //
           "....T...",  //
           "........",  //
           "........",  //
           "B......."});
  ClickCell(0, 0);
  LetEffectsRun();
  EXPECT_EQ(P().Game.Red, 0);
  EXPECT_EQ(P().Level.MapOptions.Items[map::kBomb].Found, 1);
  EXPECT_EQ(P().SoundPlays[5], 1) << "the bomb's pickup sound";
  // Taken after the first bomb, to be compared with the layout dealt by the restart.
  const std::vector<int> before = ItemLayout(P().Map);
  const int howls = P().SoundPlays[krt::kSoundHowl];
  const int music = P().MusicPlays;
  ClickCell(7, 0);
  LetEffectsRun();
  EXPECT_EQ(P().SoundPlays[krt::kSoundHowl], howls + 1);
  EXPECT_EQ(P().MusicPlays, music + 1) << "a restarted level starts a piece";
  EXPECT_EQ(P().Level.MapOptions.Items[map::kBomb].Found, 0) << "a fresh level";
  EXPECT_NE(ItemLayout(P().Map), before) << "new positions";
  EXPECT_EQ(P().Game.RedMax, 3);
  // Charges come back filled to their maxima, not as they stood when the level was lost.
  EXPECT_EQ(P().Game.Red, 3);
  EXPECT_EQ(P().Game.BlueMax, 2);
  EXPECT_EQ(P().Game.Blue, 2);
  EXPECT_EQ(P().Screen, krt::kPlay);
}

TEST_F(KrtGame, FlasksAndPlusesStopAtTheirLimits) {
  struct Case {
    int kind;
    int red, redMax, blue, blueMax;
    int wantRed, wantRedMax, wantBlue, wantBlueMax;
  };
  // Values are charge and maximum for red, then for blue, before and after. Flasks add one charge
  // up to the maximum. Red and blue pluses raise both charge and maximum, up to 7: 2/6 becomes
  // 3/7. A green plus raises both maxima but no charge: 0/7 and 0/3 become 0/7 and 0/4.
  const Case cases[] = {
      {map::kRedFlask, 1, 3, 0, 1, 2, 3, 0, 1},  {map::kRedFlask, 3, 3, 0, 1, 3, 3, 0, 1},
      {map::kBlueFlask, 0, 1, 1, 2, 0, 1, 2, 2}, {map::kBlueFlask, 0, 1, 2, 2, 0, 1, 2, 2},
      {map::kRedPlus, 2, 6, 0, 1, 3, 7, 0, 1},   {map::kRedPlus, 6, 7, 0, 1, 7, 7, 0, 1},
      {map::kRedPlus, 7, 7, 0, 1, 7, 7, 0, 1},   {map::kGreenPlus, 1, 6, 1, 6, 1, 7, 1, 7},
      {map::kGreenPlus, 7, 7, 7, 7, 7, 7, 7, 7}, {map::kGreenPlus, 0, 7, 0, 3, 0, 7, 0, 4},
      {map::kBluePlus, 0, 1, 2, 6, 0, 1, 3, 7},  {map::kBluePlus, 0, 1, 6, 7, 0, 1, 7, 7},
  };
  for (const Case& c : cases) {
    krt::TGame g;
    g.Red = static_cast<std::uint8_t>(c.red);
    g.RedMax = static_cast<std::uint8_t>(c.redMax);
    g.Blue = static_cast<std::uint8_t>(c.blue);
    g.BlueMax = static_cast<std::uint8_t>(c.blueMax);
    // Called directly on a plain TGame, so the rule is checked without a running program.
    krt::ApplyItem(g, c.kind);
    EXPECT_EQ((std::vector<int>{g.Red, g.RedMax, g.Blue, g.BlueMax}),
              (std::vector<int>{c.wantRed, c.wantRedMax, c.wantBlue, c.wantBlueMax}))
        << "kind " << c.kind << " from " << c.red << "/" << c.redMax << " " << c.blue << "/"
        << c.blueMax;
  }
}

TEST_F(KrtGame, SpellThroughClicks) {
  // The '#' makes cell (1, 1) a hole, and it stays one after the Arrange below, which needs it for
  // the last part of the test.
  WriteLevels({{"A", MapBytes({"......", ".#....", "......", "......"}, 1, 1)}});
  StartPlaying();
  Arrange({"B.....", "......", "......", ".....T"});
  ClickCell(5, 0);
  game_->Advance(500);
  ASSERT_TRUE(P().Map.Cells[5][0].Opened);

  // Armed by a click on its icon.
  ClickSpellIcon();
  // Tool 2 is the armed spell and tool 1 the ordinary opening of cells.
  EXPECT_EQ(P().Level.Tool, 2);
  EXPECT_TRUE(P().SpellHover);
  // On an opened cell: the sound, nothing else, still armed.
  const int casts = P().SoundPlays[10];
  ClickCell(5, 0);
  EXPECT_EQ(P().SoundPlays[10], casts + 1);
  EXPECT_EQ(P().Level.Tool, 2);
  EXPECT_EQ(P().Game.Blue, 1);
  // On a covered cell: see-through, not opened, the charge spent, the open tool back.
  ClickCell(0, 0);
  EXPECT_EQ(P().SoundPlays[10], casts + 2);
  EXPECT_EQ(P().Level.Tool, 1);
  EXPECT_EQ(P().Game.Blue, 0);
  game_->Advance(1000);
  const krt::TMapCell& seen = P().Map.Cells[0][0];
  EXPECT_FALSE(seen.Opened);
  // The cover fades to about 0.7 and stays there, where an opened cell would lose it.
  EXPECT_NEAR(seen.CoverAlpha, 0.7f, 0.011f);
  // No blue charge: the icon does not arm.
  ClickSpellIcon();
  EXPECT_EQ(P().Level.Tool, 1);

  // A hole takes the charge as well.
  game_->InGame([] { P().Game.Blue = 1; });
  ClickSpellIcon();
  ASSERT_EQ(P().Level.Tool, 2);
  ClickCell(1, 1);
  EXPECT_EQ(P().Game.Blue, 0);
  EXPECT_EQ(P().Level.Tool, 1);
  EXPECT_FALSE(P().Map.Cells[1][1].Opened);
}

TEST_F(KrtGame, LastTreasureOfALevelLoadsTheNextAndOfTheGameShowsTheWinScreen) {
  // One treasure and no bombs on each map, so a single click finishes a level. The different sizes
  // show which level is loaded.
  WriteLevels({{"A", MapBytes(Field(5, 4), 0, 1)}, {"B", MapBytes(Field(7, 5), 0, 1)}});
  StartPlaying();
  Arrange({"T....", ".....", ".....", "....."});
  ClickCell(0, 0);
  LetEffectsRun();
  EXPECT_EQ(P().SoundPlays[krt::kSoundLastTreasure], 1);
  EXPECT_EQ(P().LevelIndex, 2);
  EXPECT_EQ(P().Map.MaxX, 6);
  EXPECT_EQ(P().Screen, krt::kPlay);

  // These rows fit the second map, 7 by 5, which is the loaded one by now.
  Arrange({"......T", ".......", ".......", ".......", "......."});
  ClickCell(6, 0);
  LetEffectsRun();
  EXPECT_EQ(P().SoundPlays[krt::kSoundLastTreasure], 2);
  EXPECT_EQ(P().Screen, krt::kWin);
  EXPECT_EQ(P().Level.MapOptions.Items[map::kTreasure].Found, 1);
  // Fireworks: the rocket climbs and bursts.
  const float y0 = P().ZExpl.Y;
  game_->Advance(200);
  EXPECT_LT(P().ZExpl.Y, y0);
  game_->Advance(1500);
  EXPECT_GT(qel::BurstCount(), 0);
  game_->PressVk(kEnter);
  EXPECT_EQ(P().Screen, krt::kMenu);
  Click(P().Menu.MainButtons[2]);  // back to the finished level
  EXPECT_EQ(P().Screen, krt::kPlay);
  EXPECT_EQ(P().LevelIndex, 2);
  // The cell is still open, so returning shows the same level and does not load it afresh.
  EXPECT_TRUE(P().Map.Cells[6][0].Opened);
}

TEST_F(KrtGame, AnEffectStillRunningCountsOnTheReloadedLevel) {
  WriteLevels({{"A", MapBytes(Field(6, 4), 1, 2)}});
  StartPlaying();
  // With no red charge the bomb restarts the level instead of being paid for.
  game_->InGame([] { P().Game.Red = 0; });
  // Two treasures, so that finding one cannot finish the level and load another.
  Arrange({"B....T", "......", "......", ".....T"});
  ClickCell(0, 0);
  game_->Advance(150);  // the bomb's effect is ahead by these updates
  ClickCell(5, 0);
  // The bomb has now run for 750 units and the treasure for 600, so the restart falls between the
  // ends of the two effects.
  game_->Advance(600);  // the bomb has gone off, the treasure is still fading in
  // The first howl is the greeting at start-up, the second belongs to the bomb.
  ASSERT_EQ(P().SoundPlays[krt::kSoundHowl], 2) << "the level restarted";
  EXPECT_EQ(P().Level.MapOptions.Items[map::kTreasure].Found, 0);
  game_->Advance(600);
  // Effects outlive the reload and add to the counters of whichever level is loaded when they end.
  EXPECT_EQ(P().Level.MapOptions.Items[map::kTreasure].Found, 1)
      << "the treasure counts on the restarted level";
  EXPECT_EQ(P().Map.Effects.ActiveCount(), 0);
}

TEST_F(KrtGame, PanningStopsAtTheEdgesAndSmallFieldsCentreThemselves) {
  WriteLevels({{"Wide", MapBytes(Field(40, 30), 5, 5)}, {"Small", MapBytes(Field(4, 3), 1, 1)}});
  StartPlaying();
  const float originX = P().Map.OriginX;  // negative: the field is wider than the window
  const float originY = P().Map.OriginY;
  const float half = P().Level.Zoom.HalfCell;
  // Drags with the panning (right) button, the pointer carried back with it released.
  auto drag = [&](float x0, float y0, float x1, float y1, int times) {
    for (int i = 0; i < times; ++i) {
      game_->MoveMouse(x0, y0);
      game_->Advance(30);
      game_->MouseDown(MouseButton::kRight);
      game_->MoveMouse(x1, y1);
      game_->Advance(30);
      game_->MouseUp(MouseButton::kRight);
    }
  };
  drag(700, 300, 500, 300, 1);
  EXPECT_FLOAT_EQ(P().Level.CamX, -100) << "half the pointer's way";
  EXPECT_FLOAT_EQ(P().Level.CamY, 0);
  // Up and left until the field's top-left corner reaches the window's.
  drag(700, 500, 600, 420, 25);  // steps of 50 and 40
  // The camera may stop up to one step short of the edge, hence a range one step wide, 50 across
  // and 40 down, instead of an exact value.
  EXPECT_GT(P().Level.CamX, originX - half);
  EXPECT_LE(P().Level.CamX, originX - half + 50);
  EXPECT_GT(P().Level.CamY, originY - half);
  EXPECT_LE(P().Level.CamY, originY - half + 40);
  // Down and right: the bottom edge stops 64 pixels higher, above the bar.
  drag(600, 420, 700, 500, 40);
  EXPECT_LT(P().Level.CamX, half - originX);
  EXPECT_GE(P().Level.CamX, half - originX - 50);
  EXPECT_LT(P().Level.CamY, half - originY + 64);
  EXPECT_GE(P().Level.CamY, half - originY + 64 - 40);

  // A field smaller than the window does not pan and comes back to the centre.
  game_->PressVk(kEsc);
  Click(P().Menu.MainButtons[3]);
  Click(P().Menu.LevelButtons[2]);
  ASSERT_EQ(P().Map.MaxX, 3);
  game_->MouseDown(MouseButton::kRight);
  game_->MoveMouse(100, 100);
  game_->Advance(50);
  EXPECT_EQ(P().Level.CamX, 0);
  EXPECT_EQ(P().Level.CamY, 0);
  game_->MouseUp(MouseButton::kRight);
  game_->InGame([] {
    // Offsets that panning could not produce here are set by hand. Each update takes 2 pixels off:
    // after ten, 41 has become 21 and -20 has reached 0.
    P().Level.CamX = 41;
    P().Level.CamY = -20;
  });
  game_->Advance(110);  // 10 updates
  EXPECT_FLOAT_EQ(P().Level.CamX, 21);
  EXPECT_FLOAT_EQ(P().Level.CamY, 0);
}

TEST_F(KrtGame, WheelZoomsBetweenSixteenAndOneHundredTwentyEight) {
  StartPlaying();
  EXPECT_EQ(P().Level.Zoom.CellSize, 60);
  EXPECT_EQ(P().Level.Zoom.DigitScale, 27);
  // More notches than the way to the limit needs, so the size must stop by itself.
  for (int i = 0; i < 50; ++i) {
    game_->Wheel(1);
    // Slightly more than one update of 11, so each notch is handled before the next one comes.
    game_->Advance(12);
  }
  EXPECT_EQ(P().Level.Zoom.CellSize, 128);
  for (int i = 0; i < 70; ++i) {
    game_->Wheel(-1);
    game_->Advance(12);
  }
  EXPECT_EQ(P().Level.Zoom.CellSize, 16);
  // The origin follows the zoom: the window's middle, 400, less half the field in cells of 16
  // pixels.
  EXPECT_FLOAT_EQ(P().Map.OriginX, 400 - P().Map.HalfW * 16);
}

TEST_F(KrtGame, FieldsWiderThan256CellsAreAddressedInFull) {
  WriteLevels({{"Long", MapBytes(Field(300, 3), 0, 1)}});
  StartPlaying();
  Arrange({std::string(300, '.'), std::string(300, '.'), std::string(299, '.') + "T"});
  // Zoomed out, then the view's centre moved near the far end.
  for (int i = 0; i < 30; ++i) {
    game_->Wheel(-1);
    game_->Advance(12);
  }
  // Solves the CellX formula for the camera that puts cell 270 at x 400, the middle of the window.
  // Cell 280 then lies ten cells to the right of it.
  game_->InGame([] { P().Level.CamX = 270 * P().Level.Zoom.CellSize + P().Map.OriginX - 400; });
  ClickCell(280, 1);
  EXPECT_TRUE(P().Map.Cells[280][1].Opened);
  // An index cut to 8 bits would turn 280 into 24 and open that cell instead.
  EXPECT_FALSE(P().Map.Cells[280 - 256][1].Opened) << "no 8-bit wrap";
  EXPECT_EQ(P().Map.CursorX, 280);
  // Left of and above the grid: nothing.
  game_->InGame([] { P().Level.CamX = P().Map.OriginX - P().Level.Zoom.HalfCell + 1; });
  ClickCell(-3, 1);
  ClickCell(2, -1);
  // Covers the columns near both clicks, in case a negative index were rounded or clamped into the
  // grid.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(P().Map.Cells[x][y].Opened) << x << "," << y;
}

TEST_F(KrtGame, DrawsOnlyTheCellsInView) {
  WriteLevels({{"Wide", MapBytes(Field(200, 150), 5, 5)}});
  StartPlaying();
  const krt::TCellRange r = krt::VisibleCells(P().Map);
  // Cells are 60 pixels here, so at most 13 + 3 = 16 columns and 10 + 3 = 13 rows may be drawn,
  // out of 200 by 150.
  EXPECT_LE(r.x1 - r.x0 + 1, 800 / 60 + 3);
  EXPECT_LE(r.y1 - r.y0 + 1, 600 / 60 + 3);
  // The margin beyond the window must still not reach outside the grid, whose last column is 199.
  EXPECT_GE(r.x0, 0);
  EXPECT_LE(r.x1, 199);
  // The window's centre cell is inside.
  EXPECT_LE(r.x0, 100);
  EXPECT_GE(r.x1, 100);
}

}  // namespace
