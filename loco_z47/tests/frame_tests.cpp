// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program run headless from a copy of its runtime folder: logo, menu, games
// started and played with the mouse, pauses, the name entry and the score file.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/installed_game.h"
#include "core/core.h"
#include "core/testing.h"
#include "loco_z47/frame.h"

namespace loco_z47 {
namespace {

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;

constexpr int kScanEscape = 0x01, kScanEnter = 0x1C, kScanSpace = 0x39;

// Middle of each button's circle.
struct Point {
  float x, y;
};
constexpr Point kNewGame{60, 426}, kContinue{190, 426}, kExit{580, 426};
constexpr Point kLevel[] = {{61, 279}, {61, 319}, {61, 359}};

const char* const kShippedTable =
    "Stoker\r\n2400\r\nConductor\r\n1800\r\nSignalman\r\n1300\r\nPorter\r\n900\r\n"
    "Trainee\r\n500\r\n";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program run with the tests' seed.
int RunSeeded() {
  return RunLoco(4711);
}

TProgram& P() {
  return State();
}
TGame& G() {
  return *State().play.game;
}

// The first cell of columns from..to (rows 1..10) that `wanted` takes, or {0, 0}.
template <typename Wanted>
std::pair<int, int> FindCell(int from, int to, Wanted wanted) {
  for (int c = from; c <= to; ++c)
    for (int r = 1; r <= kPlayRows; ++r)
      if (wanted(G().Cell(c, r))) return {c, r};
  return {0, 0};
}

// The middle of a cell on the screen.
Point CellCentre(std::pair<int, int> cell) {
  const TCell& c = G().Cell(cell.first, cell.second);
  return Point{c.x + 12 - G().camera.x, c.y + 12};
}

// A captured frame; a pixel reads as 0xRRGGBB.
struct Shot {
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  std::uint32_t operator()(int x, int y) const {
    return px[static_cast<std::size_t>(y * w + x)] & 0xFFFFFF;
  }
};

Shot Capture(GameSession& game) {
  Shot shot;
  shot.px = game.Capture(&shot.w, &shot.h);
  return shot;
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    core::ClearRecordedMessages();
  }

  static void ToMenu(GameSession& game) {
    game.PressScan(kScanSpace);
    ASSERT_EQ(G().gameState, GameState::Menu);
  }

  // New game, wait for the level panel, then the level's button.
  static void StartLevel(GameSession& game, int level) {
    game.Click(kNewGame.x, kNewGame.y);
    game.Advance(600);
    ASSERT_EQ(P().screen.newGamePanel.alpha, 255);
    game.Click(kLevel[level - 1].x, kLevel[level - 1].y);
    ASSERT_EQ(G().gameState, GameState::Play);
  }

  // Started, past the logo and playing `level`.
  static void PlayLevel(GameSession& game, int level) {
    ASSERT_TRUE(game.Start());
    ToMenu(game);
    StartLevel(game, level);
  }

  // Takes the mines off the track so that a long run cannot be lost by chance.
  static void ClearTrack(GameSession& game) {
    game.InGame([] {
      TGame& g = G();
      for (int c = 1; c <= g.lastColumn; ++c)
        for (int r = 1; r <= kPlayRows; ++r)
          if (g.Cell(c, r).onRoute && g.Cell(c, r).mined) {
            g.Cell(c, r).mined = false;
            g.Cell(c, r).kind = 0;
          }
    });
  }

  // A game ends with `score` the next tick: the train is put past the right edge.
  static void EndWithScore(GameSession& game, std::int32_t score) {
    game.InGame([score] {
      G().score = score;
      G().train.x = static_cast<float>(kCellSize * G().lastColumn + 5);
      G().train.rect.x = G().train.x + 1;
      G().cameraMoving = false;
    });
    game.Advance(20);
    ASSERT_EQ(G().gameState, GameState::Menu);
  }

  static void LoseFocus(GameSession& game) {
    game.InGame([] {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      e.window.windowID = SDL_GetWindowID(core::Window());
      SDL_PushEvent(&e);
    });
    game.Advance(20);
  }

  RunDir run_{LOCO_RUN_DIR};
};

TEST_F(Frame, OpensItsWindowAndShowsTheLogoUntilTimeKeyOrClick) {
  {
    GameSession game(RunSeeded);
    ASSERT_TRUE(game.Start());
    std::string caption;
    core::ScreenOptions screen;
    game.InGame([&] {
      caption = core::Caption();
      screen = core::GetScreenOptions();
    });
    EXPECT_EQ(caption, "Loco Z47");
    EXPECT_EQ(screen.width, 640);
    EXPECT_EQ(screen.height, 480);
    EXPECT_FALSE(screen.fullscreen);

    game.Advance(2540);
    EXPECT_EQ(G().gameState, GameState::Logo);
    EXPECT_EQ(P().screen.logoTimer, 1);
    game.Advance(10);
    EXPECT_EQ(G().gameState, GameState::Menu);
    EXPECT_EQ(game.Quit(), 0);
  }

  struct Skip {
    const char* what;
    int scan;  // 0: a left click instead
  };
  for (const Skip& skip : {Skip{"space", kScanSpace}, Skip{"enter", kScanEnter},
                           Skip{"escape", kScanEscape}, Skip{"click", 0}}) {
    GameSession game(RunSeeded);
    ASSERT_TRUE(game.Start());
    game.Advance(500);
    if (skip.scan)
      game.PressScan(skip.scan);
    else
      game.Click(kNewGame.x, kNewGame.y);  // on a button of the menu to come
    EXPECT_EQ(G().gameState, GameState::Menu) << skip.what;
    EXPECT_GT(P().screen.logoTimer, 190) << skip.what;
    // The tick that left the logo took the input with it.
    game.Advance(100);
    EXPECT_FALSE(P().screen.buttons[kNewGameButton].toggled) << skip.what;
    EXPECT_FALSE(G().paused) << skip.what;
    EXPECT_EQ(game.Quit(), 0);
  }
}

TEST_F(Frame, MenuPanelsAnswerTheirButtonsAndLevelsWaitForTheirPanel) {
  GameSession game(RunSeeded);
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  EXPECT_TRUE(P().screen.buttons[kContinueButton].disabled);
  EXPECT_EQ(P().run.topLines[0].name, "Stoker");
  EXPECT_EQ(P().run.topLines[4].points, 500);

  // A level button does nothing while its panel is hidden or still fading in.
  game.Click(kLevel[0].x, kLevel[0].y);
  EXPECT_EQ(G().gameState, GameState::Menu);
  game.Click(kNewGame.x, kNewGame.y);
  EXPECT_TRUE(P().screen.newGamePanel.visible);
  EXPECT_LT(P().screen.newGamePanel.alpha, 255);
  game.Click(kLevel[0].x, kLevel[0].y);
  EXPECT_EQ(G().gameState, GameState::Menu);
  game.Advance(600);
  EXPECT_EQ(P().screen.newGamePanel.alpha, 255);

  // Scores takes over from the level panel; Continue is greyed and does nothing.
  game.Click(320, 426);
  EXPECT_FALSE(P().screen.buttons[kNewGameButton].toggled);
  EXPECT_TRUE(P().screen.buttons[kScoresButton].toggled);
  game.Advance(600);
  EXPECT_EQ(P().screen.newGamePanel.alpha, 0);
  EXPECT_EQ(P().screen.scoresPanel.alpha, 255);
  game.Click(kContinue.x, kContinue.y);
  EXPECT_EQ(G().gameState, GameState::Menu);
  game.Click(450, 426);
  EXPECT_TRUE(P().screen.buttons[kCreditsButton].toggled);
  EXPECT_FALSE(P().screen.buttons[kScoresButton].toggled);
  EXPECT_GT(P().screen.aboutLines[1].width, 0);
  EXPECT_EQ(game.Quit(), 0);
}

// A hovered button is drawn from its hover frame alone, laid over the caption: that frame
// has to be a whole button whose face still lets the caption through.
TEST_F(Frame, AHoveredButtonKeepsItsFaceAndCaption) {
  GameSession game(RunSeeded);
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  auto green = [](std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(std::max(p >> 16, p & 0xFF) & 0xFF);
  };
  constexpr int kFaceX = 320, kFaceY = 460;  // Scores' face, below its caption
  game.MoveMouse(620, 200);
  game.Advance(20);
  const Shot plain = Capture(game);
  game.MoveMouse(320, 426);
  game.Advance(20);
  ASSERT_TRUE(P().screen.buttons[kScoresButton].hover);
  const Shot hovered = Capture(game);
  EXPECT_GT(green(plain(kFaceX, kFaceY)), 30);
  EXPECT_GT(green(hovered(kFaceX, kFaceY)), 30);
  // The caption shows through the glass: its letters stay far brighter than the face.
  int bright = 0;
  for (int y = 418; y < 436; ++y)
    for (int x = 290; x < 350; ++x) {
      const std::uint32_t p = hovered(x, y);
      bright += ((p >> 16) & 0xFF) > 150 && (p & 0xFF) > 150;
    }
  EXPECT_GT(bright, 60);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(Frame, AGameStartsFromTheMenuAndAnswersClicks) {
  GameSession game(RunSeeded);
  ASSERT_NO_FATAL_FAILURE(PlayLevel(game, 1));
  EXPECT_EQ(G().lastColumn, 45);
  EXPECT_EQ(P().screen.newGamePanel.alpha, 0);
  EXPECT_FALSE(P().screen.buttons[kNewGameButton].toggled);
  game.Advance(200);
  EXPECT_GE(G().score, 720);  // the open start area
  EXPECT_TRUE(G().bonusesPlaced);

  // A closed cell away from the opening, found in the game's state.
  auto closed = [](int from) {
    return FindCell(from, G().lastColumn,
                    [](const TCell& c) { return !c.opened && !c.mined && !c.bonus; });
  };

  const auto flag = closed(20);
  ASSERT_NE(flag.first, 0);
  game.Click(CellCentre(flag).x, CellCentre(flag).y, MouseButton::kRight);
  EXPECT_TRUE(G().Cell(flag.first, flag.second).flagged);
  EXPECT_EQ(G().Cell(flag.first, flag.second).flagOrder, 1);

  const auto open = closed(16);
  ASSERT_NE(open, flag);
  const std::int32_t before = G().score;
  game.Click(CellCentre(open).x, CellCentre(open).y);
  EXPECT_TRUE(G().Cell(open.first, open.second).opened);
  EXPECT_GT(G().score, before);
  EXPECT_EQ(G().lives, 2);

  // The flag clears by itself once its time is up.
  game.Advance(1700);
  EXPECT_TRUE(G().Cell(flag.first, flag.second).opened);
  EXPECT_GT(G().train.x, 0);
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(Frame, TheGameScreenShowsWhatLiesUnderAHeldCellTheFlashAndTheFarEnd) {
  GameSession game(RunSeeded);
  ASSERT_NO_FATAL_FAILURE(PlayLevel(game, 1));
  game.MoveMouse(620, 470);
  game.Advance(300);

  // A closed cell without mine or bonus, on the screen.
  const auto [col, row] = FindCell(
      20, 26, [](const TCell& c) { return !c.opened && !c.mined && !c.bonus && !c.flagged; });
  ASSERT_NE(col, 0);
  const TCell& cell = G().Cell(col, row);
  const int cx = static_cast<int>(cell.x) + 12, cy = static_cast<int>(cell.y) + 12;
  const Shot closed = Capture(game);
  ASSERT_EQ(closed.w, 640);
  game.MoveMouse(static_cast<float>(cx), static_cast<float>(cy));
  game.Redraw();  // the button goes down where the pointer is once the move has arrived
  game.MouseDown();
  game.Advance(20);
  EXPECT_TRUE(cell.pressed);
  const Shot held = Capture(game);
  int changed = 0;
  for (int y = cy - 10; y < cy + 10; ++y)
    for (int x = cx - 10; x < cx + 10; ++x) changed += closed(x, y) != held(x, y);
  EXPECT_GT(changed, 200);  // the bricks are gone from most of the cell
  game.MouseUp();
  game.Advance(20);
  EXPECT_TRUE(cell.opened);

  // The flash at its height covers the whole screen, the score included.
  game.InGame([] { G().flashAlpha = 255; });
  const Shot flash = Capture(game);
  for (auto [x, y] : {std::pair{0, 0}, {20, 20}, {320, 240}, {639, 479}})
    EXPECT_EQ(flash(x, y), 0xFFFFFFu) << x << "," << y;
  game.InGame([] { G().flashAlpha = 0; });

  // At the far end of the map the last columns are drawn up to the right edge.
  game.InGame([] { G().camera.x = 432; });
  const Shot end = Capture(game);
  // The closed cells of the last column show their bricks (reddish, where the land is green).
  for (int y : {130, 240, 350}) {
    const std::uint32_t p = end(630, y);
    EXPECT_GT((p >> 16) & 0xFF, (p >> 8) & 0xFF) << y;
  }
  EXPECT_EQ(end(630, 400), 0u);  // below the field
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(Frame, EscapeAndFocusLossPauseAndContinueRestoresTheView) {
  GameSession game(RunSeeded);
  ASSERT_NO_FATAL_FAILURE(PlayLevel(game, 3));
  ClearTrack(game);
  game.Advance(2000);
  // A view part way along the map, as a scroll that was cut short leaves it.
  constexpr float kView = 216.75f;
  game.InGame([] { G().camera.x = kView; });

  struct Pause {
    const char* what;
    bool byFocus;
  };
  for (const Pause& pause : {Pause{"escape", false}, Pause{"focus", true}}) {
    ASSERT_EQ(G().gameState, GameState::Play) << pause.what;
    ASSERT_FALSE(G().cameraMoving) << pause.what;
    if (pause.byFocus)
      LoseFocus(game);
    else
      game.PressScan(kScanEscape);
    ASSERT_EQ(G().gameState, GameState::Menu) << pause.what;
    EXPECT_TRUE(G().paused) << pause.what;
    EXPECT_FALSE(P().screen.buttons[kContinueButton].disabled) << pause.what;
    EXPECT_EQ(G().camera.x, 0) << pause.what;

    // Nothing moves while the menu is up, and losing the focus there changes nothing.
    const TTrain train = G().train;
    game.Advance(1000);
    LoseFocus(game);
    EXPECT_EQ(G().gameState, GameState::Menu) << pause.what;
    EXPECT_TRUE(G().train == train) << pause.what;

    game.Click(kContinue.x, kContinue.y);
    EXPECT_EQ(G().gameState, GameState::Play) << pause.what;
    EXPECT_FALSE(G().paused) << pause.what;
    EXPECT_TRUE(P().screen.buttons[kContinueButton].disabled) << pause.what;
    EXPECT_EQ(G().camera.x, kView) << pause.what;
    EXPECT_GT(G().train.x, train.x) << pause.what;
  }
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(Frame, AFinishedGameTakesItsNameAndTheTableIsSavedAtExit) {
  struct Case {
    const char* what;
    const char* typed;
    enum { kEnter, kClick, kQuit } finish;
    const char* shown;  // the name in the table afterwards
    const char* saved;  // the name line in the file
  };
  const Case cases[] = {
      {"typed and Enter", "Engineer", Case::kEnter, "Engineer", "Engineer"},
      {"ten characters at most", "Stephenson Rocket", Case::kEnter, "Stephenson", "Stephenson"},
      {"nothing typed", "", Case::kEnter, "Anonymous", "Anonymous"},
      {"a click finishes it first", "Fire", Case::kClick, "Fire", "Fire"},
      {"closed while typing", "Fire", Case::kQuit, "Fire", "Fire"},
      {"closed before typing", "", Case::kQuit, "", ""},
  };
  for (const Case& c : cases) {
    RunDir run(LOCO_RUN_DIR);
    GameSession game(RunSeeded);
    ASSERT_NO_FATAL_FAILURE(PlayLevel(game, 2));
    game.Advance(1000);
    EndWithScore(game, 1500);
    EXPECT_TRUE(P().screen.buttons[kContinueButton].disabled) << c.what;
    EXPECT_TRUE(P().screen.buttons[kScoresButton].toggled) << c.what;
    EXPECT_EQ(P().screen.scoresPanel.alpha, 255) << c.what;
    ASSERT_TRUE(P().run.topLines[2].editing) << c.what;
    EXPECT_EQ(P().run.topLines[2].points, 1500) << c.what;

    game.Type(c.typed);
    game.Advance(20);
    switch (c.finish) {
      case Case::kEnter:
        game.PressScan(kScanEnter);
        break;
      case Case::kClick:
        game.Click(kNewGame.x, kNewGame.y);
        // The entry closed before New game opened its panel and closed the scores.
        EXPECT_TRUE(P().screen.buttons[kNewGameButton].toggled) << c.what;
        EXPECT_FALSE(P().screen.buttons[kScoresButton].toggled) << c.what;
        break;
      case Case::kQuit:
        break;
    }
    if (c.finish != Case::kQuit) {
      EXPECT_FALSE(P().run.topLines[2].editing) << c.what;
      std::string shown = P().run.topLines[2].name;
      if (!shown.empty() && shown.back() == kEndMark) shown.pop_back();
      EXPECT_EQ(shown, c.shown) << c.what;
      // Typing on changes nothing any more.
      game.Type("x");
      game.Advance(20);
      EXPECT_EQ(P().run.topLines[2].name.find('x'), std::string::npos) << c.what;
    }
    EXPECT_EQ(game.Quit(), 0) << c.what;
    EXPECT_EQ(ReadAll("top.txt"), std::string("Stoker\r\n2400\r\nConductor\r\n1800\r\n") + c.saved +
                                      "\r\n1500\r\nSignalman\r\n1300\r\nPorter\r\n900\r\n")
        << c.what;
  }
}

// Installed, the data folder is read-only: the table goes to top.txt in the player's
// folder at exit, and the next start reads it from there.
TEST_F(Frame, InstalledItKeepsItsTableInThePlayersFolder) {
  common::testing::InstalledGame installed("loco_z47");
  ASSERT_TRUE(installed.ok());
  const std::string table = std::string("Stoker\r\n2400\r\nConductor\r\n1800\r\n") +
                            "Engineer\r\n1500\r\nSignalman\r\n1300\r\nPorter\r\n900\r\n";
  {
    GameSession game(GameMain);
    ASSERT_NO_FATAL_FAILURE(PlayLevel(game, 2));
    game.Advance(1000);
    EndWithScore(game, 1500);
    game.Type("Engineer");
    game.PressScan(kScanEnter);
    EXPECT_EQ(game.Quit(), 0);
  }
  EXPECT_EQ(ReadAll(installed.user() / "top.txt"), table);
  {
    GameSession game(GameMain);
    ASSERT_TRUE(game.Start());
    std::string name = P().run.topLines[2].name;
    if (!name.empty() && name.back() == kEndMark) name.pop_back();
    EXPECT_EQ(name, "Engineer");
    EXPECT_EQ(P().run.topLines[2].points, 1500);
    EXPECT_EQ(game.Quit(), 0);
  }
  EXPECT_EQ(ReadAll(installed.user() / "top.txt"), table);
  EXPECT_EQ(installed.Changes(), "");
}

TEST_F(Frame, ExitButtonEndsTheProgramAndSavesTheTable) {
  fs::remove("top.txt");
  std::ofstream("top.txt", std::ios::binary) << "A\n10\nB\n9\nC\n8\nD\n7\nE\n6\n";
  GameSession game(RunSeeded);
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  game.Click(kExit.x, kExit.y);
  EXPECT_TRUE(game.WaitForExit(100));
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(ReadAll("top.txt"), "A\r\n10\r\nB\r\n9\r\nC\r\n8\r\nD\r\n7\r\nE\r\n6\r\n");
  EXPECT_TRUE(core::RecordedMessages().empty());
}

TEST_F(Frame, WithoutTheEngineLibraryItSaysSoAndEnds) {
  fs::remove("libzengl.so");
  GameSession game(RunSeeded);
  EXPECT_FALSE(game.Start());
  EXPECT_EQ(game.ExitCode(), 1);
  const auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].text, "Error while loading ZenGL");
  EXPECT_EQ(messages[0].kind, core::MessageKind::kError);
  EXPECT_EQ(ReadAll("top.txt"), kShippedTable);
}

TEST_F(Frame, AScoreFileThatCannotBeReadStopsTheProgramAndStaysAsItWas) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
    const char* says;     // part of the message
  };
  const Case cases[] = {
      {"missing", nullptr, "top.txt: the file is missing"},
      {"empty", "", "top.txt: the file is empty"},
      {"short", "A\r\n10\r\nB\r\n9\r\n", "top.txt: the file ends after 2 of its 5 entries"},
      {"garbled", "A\r\n10\r\nB\r\nnine\r\n", "top.txt: line 4: the points of entry 2"},
  };
  for (const Case& c : cases) {
    RunDir run(LOCO_RUN_DIR);
    core::ClearRecordedMessages();
    fs::remove("top.txt");
    if (c.content) std::ofstream("top.txt", std::ios::binary) << c.content;
    GameSession game(RunSeeded);
    EXPECT_FALSE(game.Start()) << c.what;
    EXPECT_EQ(game.ExitCode(), 1) << c.what;
    const auto messages = core::RecordedMessages();
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].caption, "Error") << c.what;
    EXPECT_NE(messages[0].text.find(c.says), std::string::npos) << messages[0].text;
    // The exit did not write the defaults over the player's file.
    EXPECT_EQ(fs::exists("top.txt"), c.content != nullptr) << c.what;
    if (c.content) {
      EXPECT_EQ(ReadAll("top.txt"), c.content) << c.what;
    }
  }
}

TEST_F(Frame, AScoreFileThatCannotBeWrittenAtExitIsReported) {
  GameSession game(RunSeeded);
  ASSERT_TRUE(game.Start());
  ToMenu(game);
  // Something that no file can replace now stands where the table goes.
  fs::remove("top.txt");
  fs::create_directories("top.txt/inside");
  EXPECT_EQ(game.Quit(), 1);
  const auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_NE(messages[0].text.find("top.txt: the file cannot be written"), std::string::npos)
      << messages[0].text;
  EXPECT_TRUE(fs::is_directory("top.txt/inside"));
}

}  // namespace
}  // namespace loco_z47

namespace loco_z47 {
namespace {

// Pictures of every screen for a person to look at: run with LOCO_SHOTS=folder.
TEST_F(Frame, Screenshots) {
  const char* folder = std::getenv("LOCO_SHOTS");
  if (!folder) GTEST_SKIP() << "LOCO_SHOTS names no folder";
  const fs::path out = fs::absolute(folder);
  fs::create_directories(out);
  GameSession game(RunSeeded);
  ASSERT_TRUE(game.Start());
  game.Advance(300);
  EXPECT_TRUE(game.Screenshot(out / "loco-logo.png"));
  ToMenu(game);
  game.MoveMouse(450, 426);
  game.Advance(600);
  EXPECT_TRUE(game.Screenshot(out / "loco-menu.png"));
  game.Click(320, 426);
  game.Advance(600);
  EXPECT_TRUE(game.Screenshot(out / "loco-scores.png"));
  game.Click(450, 426);
  game.Advance(600);
  EXPECT_TRUE(game.Screenshot(out / "loco-credits.png"));
  game.Click(kNewGame.x, kNewGame.y);
  game.Advance(600);
  game.MoveMouse(kLevel[0].x, kLevel[0].y);
  game.Advance(20);
  EXPECT_TRUE(game.Screenshot(out / "loco-levels.png"));
  game.Click(kLevel[0].x, kLevel[0].y);
  ASSERT_EQ(G().gameState, GameState::Play);
  ClearTrack(game);

  // Half way round the first corner.
  for (int i = 0; i < 600; ++i) {
    const float turn = std::fmod(std::fabs(G().train.drawAngle), 90.0f);
    if (turn > 35 && turn < 55) break;
    game.Advance(50);
  }
  game.MoveMouse(620, 470);
  game.Advance(20);
  EXPECT_TRUE(game.Screenshot(out / "loco-corner.png"));

  // A flag being cleared, then a mine opened by hand.
  auto find = [](bool mined) {
    return FindCell(20, 26, [mined](const TCell& c) {
      return !c.opened && !c.flagged && !c.onRoute && c.mined == mined;
    });
  };
  const auto flag = find(false);
  game.Click(CellCentre(flag).x, CellCentre(flag).y, MouseButton::kRight);
  const auto mine = find(true);
  ASSERT_NE(mine.first, 0);
  game.Advance(600);
  game.Click(CellCentre(mine).x, CellCentre(mine).y);
  game.MoveMouse(620, 470);
  for (int i = 0; i < 30 && G().flashAlpha < 120; ++i) game.Advance(10);
  EXPECT_TRUE(game.Screenshot(out / "loco-explosion.png"));
  game.Advance(1000);
  EXPECT_TRUE(game.Screenshot(out / "loco-after.png"));

  game.PressScan(kScanEscape);
  EXPECT_TRUE(game.Screenshot(out / "loco-pause.png"));
  game.Click(kContinue.x, kContinue.y);
  EndWithScore(game, 1500);
  game.Type("Casey");
  game.Advance(30);
  EXPECT_TRUE(game.Screenshot(out / "loco-entry.png"));
  EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace loco_z47
