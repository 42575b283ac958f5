// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "sparkfuse/assist.h"
#include "sparkfuse/field.h"

using namespace sparkfuse;

namespace {

// Tests the rules of the minefield without a window: laying, opening, flags, chords, losing,
// winning, hints, no-guess boards and verdicts on clicks. The fixture owns one field, its random
// numbers and its output; Start makes a new field from a seed, and Step feeds it one input and
// hands back what that step produced. Cells must first appear, so tests that click usually call
// AppearAll after Start, while others draw a position with Lay. The output is shared and cleared
// by each Step, so it has to be read before the next one.
int CountSounds(const FieldOutput& out, SoundId id) {
  // A stop-all command carries a sound id as well, as NewField's does, so it is left out;
  // otherwise a new field would count kNewField twice.
  return static_cast<int>(std::count_if(out.sounds.begin(), out.sounds.end(), [&](auto& s) {
    return s.kind != SoundCommand::kStopAll && s.sound == id;
  }));
}

// A field driven the way the frame drives it: one FieldInput per engine step.
class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed 8 pixels per character makes the layout predictable: a label of four characters is
    // 32 wide, the width expected of the menu button below.
    env_.text.width = [](std::string_view s) { return static_cast<std::uint16_t>(8 * s.size()); };
    env_.text.height = 16;
    CreateField(f_, env_);
  }

  // Seeding before NewField makes a board repeatable. The output is cleared by hand because no
  // Step runs here, so tests can read what NewField itself put out.
  void Start(int mode, std::uint64_t seed = 1) {
    rng_.Seed(seed);
    out_.Clear();
    NewField(f_, mode, env_, out_);
  }
  // Takes the input by copy and stamps the fixture's step length on it, so a test sets stepMs_
  // rather than the input's own field. The returned reference is to out_, which the next step
  // overwrites.
  FieldOutput& Step(FieldInput in) {
    in.stepMs = stepMs_;
    out_.Clear();
    UpdateField(f_, in, env_, out_);
    return out_;
  }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) Step(Over(-100, -100));
  }
  FieldInput Over(int x, int y) {
    FieldInput in;
    in.mouseX = x;
    in.mouseY = y;
    return in;
  }
  // Cells are 24 pixels wide and high, and 12 more reach the middle: in Beginner, with its origin
  // at (292, 192), cell (2, 2) gives (352, 252).
  FieldInput OverCell(int col, int row) {
    return Over(f_.originX + 24 * col + 12, f_.originY + 24 * row + 12);
  }
  void Press(int col, int row) {
    FieldInput in = OverCell(col, row);
    in.leftHeld = true;
    Step(in);
  }
  FieldOutput& Release(int col, int row) {
    FieldInput in = OverCell(col, row);
    in.leftReleased = true;
    return Step(in);
  }
  // The press needs a step of its own before the release, because a release alone opens nothing.
  FieldOutput& Click(int col, int row) {
    Press(col, row);
    return Release(col, row);
  }
  FieldOutput& RightClick(int col, int row) {
    FieldInput in = OverCell(col, row);
    in.rightReleased = true;
    return Step(in);
  }
  // A Beginner board drawn as text: '*' mine, 'F' flag on a cell without a mine, 'X' flag
  // on a mine, 'o' an opened cell; the counts and the number of mines follow.
  void Lay(const char* const (&board)[9]) {
    // Goes down by one per flag, then gains the number of mines: two mines and one flag leave 1.
    // The field should come fresh from Start, because openCount is only added to and opened cells
    // are not shut.
    f_.flagsLeft = 0;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        const char ch = board[r][c];
        MineCell& cell = f_.at(c, r);
        cell.value = ch == '*' || ch == 'X' ? kMine : 0;
        cell.flagged = ch == 'F' || ch == 'X';
        f_.flagsLeft = static_cast<std::int8_t>(f_.flagsLeft - cell.flagged);
      }
    f_.mines = static_cast<std::uint8_t>(Mines());
    f_.flagsLeft = static_cast<std::int8_t>(f_.flagsLeft + f_.mines);
    // The numbers wait for a second pass, as CountAround needs the mines of the next row in place.
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (f_.at(c, r).value == 0)
          f_.at(c, r).value = static_cast<std::uint8_t>(CountAround(f_, c, r));
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (board[r][c] == 'o') {
          f_.at(c, r).opened = true;
          ++f_.openCount;
        }
  }
  // Leaves out mines that have gone off, since those hold kExplodedMine.
  int Mines() const {
    int n = 0;
    for (int c = 0; c < f_.columns; ++c)
      for (int r = 0; r < f_.rows; ++r) n += f_.at(c, r).value == kMine;
    return n;
  }
  // Seventy steps are the longest a cell takes to appear.
  void AppearAll() { Idle(70); }
  int Opened() const {
    int n = 0;
    for (int c = 0; c < f_.columns; ++c)
      for (int r = 0; r < f_.rows; ++r) n += f_.at(c, r).opened;
    return n;
  }
  // Opens every safe cell with clicks that take no time, the last one at `elapsed`.
  void ClearField(float elapsed) {
    // Stays 0 afterwards, so a test that needs time to pass again must set stepMs_ back.
    stepMs_ = 0;
    for (int c = 0; c < f_.columns; ++c)
      for (int r = 0; r < f_.rows; ++r)
        if (!f_.at(c, r).opened && f_.at(c, r).value != kMine) {
          // True when one safe cell is left, in Beginner 81 - 70 - 10 = 1. The time must be in
          // place before that click, as the winning step takes it for the result.
          if (f_.columns * f_.rows - f_.openCount - f_.mines == 1) f_.elapsed = elapsed;
          Click(c, r);
        }
  }

  common::Rng rng_;
  TPartEngine parts_;
  // Built from rng_ and parts_, so it has to be declared after them: members are initialised in
  // the order of declaration.
  FieldEnv env_{rng_, parts_};
  TMinesField f_;
  FieldOutput out_;
  std::uint16_t stepMs_ = 30;
};

TEST_F(FieldTest, NewFieldIsCentredCountsDownAndFadesIn) {
  // The origins put the field's middle at (400, 300): Beginner is 9 * 24 = 216 wide, and 400 - 108
  // = 292; Expert is 720 wide, and 400 - 360 = 40.
  struct {
    int mode, x, y, columns, rows, mines;
  } cases[] = {{0, 292, 192, 9, 9, 10},
               {1, 208, 108, 16, 16, 40},
               {2, 40, 108, 30, 16, 99},
               {3, 40, 108, 30, 16, 10}};
  for (const auto& c : cases) {
    Start(c.mode);
    EXPECT_EQ(f_.originX, c.x);
    EXPECT_EQ(f_.originY, c.y);
    EXPECT_EQ(f_.columns * 100 + f_.rows, c.columns * 100 + c.rows);
    EXPECT_EQ(f_.flagsLeft, c.mines);
    EXPECT_EQ(ClockValue(f_), 3);
    EXPECT_EQ(out_.sounds, (std::vector<SoundCommand>{{SoundCommand::kStopAll, SoundId::kNewField},
                                                      {SoundCommand::kPlay, SoundId::kNewField}}));
    EXPECT_EQ(f_.resetButton.x, c.x + 24 * c.columns - 82);
    EXPECT_EQ(f_.menuButton.y, c.y + 24 * c.rows + 45);
    EXPECT_EQ(f_.menuButton.w, 32);
    std::set<float> delays;
    for (int col = 0; col < f_.columns; ++col)
      for (int row = 0; row < f_.rows; ++row) delays.insert(f_.at(col, row).timer);
    EXPECT_GE(*delays.begin(), -20);
    EXPECT_LE(*delays.rbegin(), 0);
  }
  // Expert shows the whole range of delays; every cell has appeared after 70 steps.
  Start(2);
  Idle(49);
  EXPECT_EQ(ClockValue(f_), 1);  // -2.8 + 1.47
  bool someStillFading = false;
  for (int col = 0; col < f_.columns; ++col)
    for (int row = 0; row < f_.rows; ++row) someStillFading |= f_.at(col, row).alpha < 250;
  EXPECT_TRUE(someStillFading);
  Idle(21);
  for (int col = 0; col < f_.columns; ++col)
    for (int row = 0; row < f_.rows; ++row) ASSERT_EQ(f_.at(col, row).alpha, 250);
}

// The same click is tried twice, so the second half shows that the first failed because the cells
// were still appearing and not because of its position.
TEST_F(FieldTest, CellsTakeNoClickWhileTheyAppear) {
  Start(0);
  Click(4, 4);
  RightClick(3, 3);
  EXPECT_EQ(Opened(), 0);
  EXPECT_EQ(f_.flagsLeft, 10);
  AppearAll();
  Click(4, 4);
  EXPECT_GT(Opened(), 0);
}

TEST_F(FieldTest, FirstOpeningIsNeverAMineNorInItsRowOrColumn) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Start(mode, seed);
      AppearAll();
      // The clicked cell varies with the seed: seed 5 in Beginner gives column 35 % 9 = 8 and row
      // 15 % 9 = 6.
      int col = static_cast<int>(seed * 7 % f_.columns), row = static_cast<int>(seed * 3 % f_.rows);
      Click(col, row);
      ASSERT_TRUE(f_.at(col, row).opened);
      // A first opening may already win, above all in mode 3 with its 10 mines on 480 cells, so
      // only a loss fails here.
      ASSERT_FALSE(f_.gameOver && !f_.won);
      int mines = 0;
      for (int c = 0; c < f_.columns; ++c)
        for (int r = 0; r < f_.rows; ++r) {
          bool mine = f_.at(c, r).value == kMine;
          mines += mine;
          ASSERT_FALSE(mine && (c == col || r == row)) << "mode " << mode << " seed " << seed;
        }
      EXPECT_EQ(mines, f_.mines);
      // With row and column free of mines, four of the eight neighbours remain, the diagonal ones.
      EXPECT_LE(f_.at(col, row).value, 4);
    }
  }
}

TEST_F(FieldTest, FloodOpensTheRegionAndItsBorderButStopsAtFlags) {
  Start(0);
  const char* board[] = {
      ".........",  //
      ".........",  //
      "...FFF...",  //
      "...F.F...",  //
      "...FFF...",  //
      ".........",  //
      "*........",  //
      ".........",  //
      ".........",
  };
  Lay(board);

  // Cell (4, 3) has no mine near it and would be flooded too, were it not shut in by eight flags.
  FloodOpen(f_, 8, 0);
  EXPECT_EQ(DumpField(f_),
            ".........\n"
            ".........\n"
            "...FFF...\n"
            "...F#F...\n"
            "...FFF...\n"
            "11.......\n"
            "#1.......\n"
            "11.......\n"
            ".........\n");
  // 81 cells less one mine, eight flags and the cell they enclose.
  EXPECT_EQ(f_.openCount, 71);
}

TEST_F(FieldTest, FloodOverTheLargestEmptyField) {
  // "Loser" with its few mines can open nearly all 480 cells in one flood.
  Start(3, 5);
  AppearAll();
  FieldOutput& out = Click(15, 8);
  EXPECT_EQ(CountSounds(out, SoundId::kOpen), 1);
  EXPECT_EQ(f_.openCount, Opened());
  EXPECT_GT(f_.openCount, 300);
  for (int c = 0; c < f_.columns; ++c)
    for (int r = 0; r < f_.rows; ++r) {
      const MineCell& cell = f_.at(c, r);
      // Whatever the flood opened shows in full, even a cell that was still appearing.
      if (cell.opened) {
        ASSERT_EQ(cell.alpha, 250);
      }
    }
}

TEST_F(FieldTest, TenFlagsInBeginnerTheEleventhIsRefused) {
  Start(0);
  AppearAll();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(RightClick(i % 9, i / 9).sounds.size(), 0u);
  EXPECT_EQ(f_.flagsLeft, 0);
  FieldOutput& refused = RightClick(5, 5);
  EXPECT_FALSE(f_.at(5, 5).flagged);
  EXPECT_EQ(refused.sounds,
            (std::vector<SoundCommand>{{SoundCommand::kPlayUnlessPlaying, SoundId::kError}}));
  RightClick(0, 0);  // taking a flag away gives it back
  EXPECT_EQ(f_.flagsLeft, 1);
  RightClick(5, 5);
  EXPECT_TRUE(f_.at(5, 5).flagged);
  Click(5, 5);  // a flagged cell ignores the left button
  EXPECT_EQ(Opened(), 0);
}

TEST_F(FieldTest, OnlyPressAndReleaseOnTheSameCellOpensIt) {
  struct Event {
    int col, row;
    bool held, released;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    int openedCol, openedRow;  // -1: nothing opens
  } cases[] = {
      {"click", {{2, 2, true, false}, {2, 2, false, true}}, 2, 2},
      {"press here, release there", {{2, 2, true, false}, {6, 6, false, true}}, -1, -1},
      {"release without a press", {{2, 2, false, false}, {2, 2, false, true}}, -1, -1},
      {"press outside, release here", {{20, 20, true, false}, {2, 2, false, true}}, -1, -1},
      // The cell the held button rests on sinks; releasing there opens it.
      {"slide while held", {{2, 2, true, false}, {6, 6, true, false}, {6, 6, false, true}}, 6, 6},
  };
  for (const auto& c : cases) {
    Start(1);
    AppearAll();
    for (const Event& e : c.events) {
      // Column 20 lies beyond Intermediate's 16 and stands for a point off the field: (5, 5) is
      // left of and above the origin (208, 108).
      FieldInput in = e.col < 16 ? OverCell(e.col, e.row) : Over(5, 5);
      in.leftHeld = e.held;
      in.leftReleased = e.released;
      Step(in);
    }
    // Where a cell should open, just that cell is checked, since a flood may open more around it.
    if (c.openedCol < 0) {
      EXPECT_EQ(Opened(), 0) << c.name;
    } else {
      EXPECT_TRUE(f_.at(c.openedCol, c.openedRow).opened) << c.name;
    }
  }
}

TEST_F(FieldTest, LossByMineSetsEveryMineOffWithinItsFuse) {
  Start(2, 3);
  AppearAll();
  // The first opening lays the mines, so there is none to look for before it.
  Click(15, 8);
  int mineCol = -1, mineRow = -1, safeCol = -1, safeRow = -1;
  for (int c = 0; c < f_.columns; ++c)
    for (int r = 0; r < f_.rows; ++r) {
      const MineCell& cell = f_.at(c, r);
      if (cell.value == kMine && mineCol < 0) mineCol = c, mineRow = r;
      if (cell.value != kMine && !cell.opened) safeCol = c, safeRow = r;
    }
  ASSERT_GE(mineCol, 0);
  ASSERT_GE(safeCol, 0);
  RightClick(safeCol, safeRow);  // a wrong flag
  FieldOutput& boom = Click(mineCol, mineRow);
  EXPECT_EQ(CountSounds(boom, SoundId::kBombActivate), 1);
  ASSERT_TRUE(f_.gameOver);
  EXPECT_FALSE(f_.won);
  // Frame 15 is the one a flag on a safe cell shows once the game is lost.
  EXPECT_EQ(OpenCellFrame(f_.at(safeCol, safeRow)), 15);

  std::set<std::pair<int, int>> exploded;
  int bursts = 0, maxBusy = 0, sounds = 0;
  // 250 steps of 30 ms make 7.5 s, beyond the latest fuse of about 5.9 s.
  for (int step = 1; step <= 250; ++step) {
    FieldInput in = OverCell(0, 0);  // input on cells has no effect any more
    in.leftReleased = in.rightReleased = true;
    FieldOutput& out = Step(in);
    double t = step * 0.03;
    for (const Explosion& e : out.explosions) {
      // `insert` reports false for a pair already there, so a mine going off twice fails.
      EXPECT_TRUE(exploded.insert({e.col, e.row}).second);
      EXPECT_GE(t, 2.9) << e.col << "," << e.row;
      EXPECT_LE(t, 5.9 + 0.07);
      if (e.col == mineCol && e.row == mineRow) {
        // The mine that was clicked goes off at the start of the range, give or take one step of
        // 0.03 s.
        EXPECT_NEAR(t, 2.93, 0.031);
      }
      bursts += e.burst;
    }
    sounds += CountSounds(out, SoundId::kExpl);
    maxBusy = std::max(maxBusy, parts_.BusySlots());
    for (int c = 0; c < f_.columns; ++c)
      for (int r = 0; r < f_.rows; ++r) {
        const MineCell& cell = f_.at(c, r);
        if (cell.value == kMine) {
          ASSERT_TRUE(OpenCellFrame(cell) >= 9 && OpenCellFrame(cell) <= 11);
        }
        if (cell.value == kExplodedMine) {
          ASSERT_EQ(OpenCellFrame(cell), 14);
        }
      }
  }
  EXPECT_EQ(exploded.size(), 99u);
  EXPECT_EQ(sounds, 99);
  EXPECT_LE(maxBusy, kPartSlots);
  EXPECT_GT(bursts, 0);
  EXPECT_FALSE(f_.at(0, 0).flagged);
}

TEST_F(FieldTest, TheGameIsLostAt999SecondsAndEveryMineGoesOffAtOnce) {
  Start(2, 4);
  AppearAll();
  Click(3, 3);
  int opened = Opened();
  // One step of 0.03 s carries this to 999.01, past the limit.
  f_.elapsed = 998.98f;
  Step(Over(0, 0));
  ASSERT_TRUE(f_.gameOver);
  EXPECT_FALSE(f_.won);
  EXPECT_EQ(ClockValue(f_), 999);
  EXPECT_EQ(Opened(), opened);  // no mine is uncovered

  int explosions = 0, bursts = 0;
  for (int step = 0; step < 120; ++step) {
    FieldOutput& out = Step(Over(0, 0));
    explosions += static_cast<int>(out.explosions.size());
    for (const Explosion& e : out.explosions) bursts += e.burst;
    if (!out.explosions.empty()) {  // all in one step
      EXPECT_EQ(out.explosions.size(), 99u);
    }
    EXPECT_LE(parts_.BusySlots(), kPartSlots);
  }
  EXPECT_EQ(explosions, 99);
  // 99 mines go off together, but the bursts among them end at kPartSlots; the other explosions
  // come without one.
  EXPECT_EQ(bursts, kPartSlots);
  EXPECT_NEAR(f_.elapsed, 999, 0.02);  // the clock stopped
}

TEST_F(FieldTest, AWinFlagsTheRestAndKeepsTheSmallerTime) {
  // The stored bytes are four 16-bit values, low byte first: `E7 03` is 999, `32 00` is 50 and `2A
  // 00` is 42. So 42.4 beats 50 and is stored as 42, while 61 leaves 42 alone.
  struct Case {
    int mode;
    const char* stored;  // the best-times file before the win, nullptr: missing
    float elapsed;
    std::uint16_t expected;
  } cases[] = {
      {1, "\xE7\x03\x32\x00\xE7\x03\xE7\x03", 42.4f, 42},
      {1, "\xE7\x03\x2A\x00\xE7\x03\xE7\x03", 61.0f, 42},
      {0, "\x32\x00\x00\x00\x00\x00\x00\x00", 42.5f, 42},  // halves go to even
      {0, "\x32\x00\x00\x00\x00\x00\x00\x00", 43.5f, 44},
      {0, nullptr, 998.4f, 998},
      // Cleared while the clock still counts down: 0 seconds.
      {3, nullptr, -1.3f, 0},
  };
  for (const auto& c : cases) {
    Start(c.mode, 11);
    // The frame reads the file into the field for every new game.
    EXPECT_TRUE(out_.loadBestTimes);
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    f_.bestTimes = ParseBestTimes(c.stored ? std::string_view(c.stored, 8) : std::string_view());
    // ClearField left this at 0 in the round before, and without time no cell would appear.
    stepMs_ = 30;
    AppearAll();
    Click(f_.columns / 2, f_.rows / 2);
    ClearField(c.elapsed);
    ASSERT_TRUE(f_.won) << c.elapsed;
    EXPECT_TRUE(f_.gameOver);
    // The frame writes the whole table after the winning step.
    EXPECT_TRUE(out_.saveBestTimes);
    EXPECT_EQ(f_.bestTimes[c.mode], c.expected) << c.elapsed;
    if (!c.stored) {
      EXPECT_EQ(f_.bestTimes[(c.mode + 1) % 4], kNoBestTime);
    }
    for (int col = 0; col < f_.columns; ++col)
      for (int row = 0; row < f_.rows; ++row)
        ASSERT_TRUE(f_.at(col, row).opened || f_.at(col, row).flagged);

    float stopped = f_.elapsed;
    stepMs_ = 30;
    Step(Over(0, 0));
    EXPECT_EQ(f_.elapsed, stopped);
    EXPECT_FALSE(out_.saveBestTimes) << "a game is saved once, when it is won";
  }
}

TEST_F(FieldTest, EnterAndResetStartAgainEscapeAndMenuLeave) {
  struct Case {
    const char* name;
    bool enter, escape;
    // A pointer to member, because the buttons get their place from Start: it is resolved against
    // f_ afterwards, in the round itself.
    const TGameButton TMinesField::*button;
    bool restarts, leaves;
  } cases[] = {
      {"enter", true, false, nullptr, true, false},
      {"reset", false, false, &TMinesField::resetButton, true, false},
      {"escape", false, true, nullptr, false, true},
      {"menu", false, false, &TMinesField::menuButton, false, true},
  };
  for (const auto& c : cases) {
    Start(0);
    AppearAll();
    Click(4, 4);
    int opened = Opened();
    FieldInput in = Over(-1, -1);
    if (c.button) {
      const TGameButton& b = f_.*c.button;
      in = Over(b.x + 1, b.y + 1);
      // A button of the field answers to the release alone, with no press before it, unlike a
      // cell.
      in.leftReleased = true;
    }
    in.enterReleased = c.enter;
    in.escapeReleased = c.escape;
    FieldOutput& out = Step(in);
    EXPECT_EQ(out.toMenu, c.leaves) << c.name;
    EXPECT_EQ(CountSounds(out, SoundId::kNewField), c.restarts ? 1 : 0) << c.name;
    EXPECT_EQ(out.loadBestTimes, c.restarts) << c.name;
    EXPECT_EQ(Opened(), c.restarts ? 0 : opened) << c.name;
    if (c.leaves) {
      EXPECT_EQ(out.sounds.front().kind, SoundCommand::kStopAll) << c.name;
    }
  }
}

// Every gesture of a chord on the same board: a middle click, both buttons let go
// together, and D on the keyboard's cursor.
TEST_F(FieldTest, AChordOpensTheNeighboursOfANumberWithAsManyFlags) {
  enum Gesture { kMiddle, kBothButtons, kKey };
  struct Case {
    const char* name;
    Gesture gesture;
    const char* corner;  // the top-left 2 x 2 cells; the rest of the board is empty
    bool acts, lost;
  } cases[] = {
      {"middle click, right flag", kMiddle, "X.\n.o", true, false},
      {"both buttons, right flag", kBothButtons, "X.\n.o", true, false},
      {"D key, right flag", kKey, "X.\n.o", true, false},
      {"no flag", kMiddle, "*.\n.o", false, false},
      {"wrong flag", kBothButtons, "*F\n.o", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(0);
    AppearAll();
    const char* board[9] = {".........", ".........", ".........", ".........", ".........",
                            ".........", ".........", ".........", "........."};
    // Index 2 is the line break, so the second row is at 3 and 4.
    std::string top = std::string(1, c.corner[0]) + c.corner[1] + ".......";
    std::string second = std::string(1, c.corner[3]) + c.corner[4] + ".......";
    // `board` points into `top` and `second`, so both must outlive the call to Lay.
    board[0] = top.c_str();
    board[1] = second.c_str();
    Lay(board);
    const int clicksBefore = f_.clicks;
    FieldInput in = OverCell(1, 1);
    if (c.gesture == kMiddle) {
      in.middleReleased = true;
      Step(in);
    } else if (c.gesture == kBothButtons) {
      in.leftHeld = in.rightHeld = true;
      Step(in);
      in = OverCell(1, 1);
      in.leftReleased = in.rightReleased = true;
      Step(in);
    } else {
      // The first arrow just shows the cursor and four more reach the corner from (4, 4); the rest
      // run against the edge.
      for (int i = 0; i < 9; ++i) {  // from the centre to the top-left corner, then (1, 1)
        FieldInput key = Over(-100, -100);
        key.cursorDx = key.cursorDy = -1;
        Step(key);
      }
      FieldInput key;
      key.cursorDx = key.cursorDy = 1;
      Step(key);
      ASSERT_TRUE(f_.cursorShown);
      ASSERT_EQ(f_.cursorCol, 1);
      ASSERT_EQ(f_.cursorRow, 1);
      key = FieldInput{};
      key.chordKey = true;
      Step(key);
    }
    // With the right flag the chord floods the 80 safe cells and wins; with the wrong one it opens
    // the mine at (0, 0). Either way the game is over exactly when the chord acts.
    EXPECT_EQ(f_.gameOver, c.acts) << DumpField(f_, true);
    EXPECT_EQ(f_.won, c.acts && !c.lost);
    EXPECT_EQ(f_.clicks - clicksBefore, c.acts ? 1 : 0);
    if (!c.acts) {
      EXPECT_EQ(Opened(), 1);
    }
  }
}

TEST_F(FieldTest, TheKeyboardCursorOpensAndFlagsLikeTheMouse) {
  Start(0);
  FieldInput down;
  down.cursorDy = 1;
  Step(down);  // the first arrow shows the cursor where it stands
  EXPECT_TRUE(f_.cursorShown);
  EXPECT_EQ(f_.cursorRow, 4);
  FieldInput open;
  open.openKey = true;
  Step(open);  // the cell has not appeared yet
  EXPECT_EQ(Opened(), 0);
  AppearAll();  // the mouse stands still off the field: the cursor stays
  EXPECT_TRUE(f_.cursorShown);
  for (int i = 0; i < 12; ++i) Step(down);  // stops at the last row
  EXPECT_EQ(f_.cursorRow, 8);
  FieldInput flag;
  flag.flagKey = true;
  Step(flag);
  EXPECT_TRUE(f_.at(4, 8).flagged);
  Step(open);  // a flag keeps the cell shut
  EXPECT_EQ(Opened(), 0);
  Step(flag);
  Step(open);
  EXPECT_TRUE(f_.at(4, 8).opened);
  // The flag, its removal and the opening; the two refused openings, on a cell still appearing and
  // on a flagged one, do not count.
  EXPECT_EQ(f_.clicks, 3);
  FieldInput moved = Over(10, 10);
  moved.mouseMoved = true;
  Step(moved);
  EXPECT_FALSE(f_.cursorShown);
  Step(open);  // a hidden cursor acts on nothing
  EXPECT_EQ(f_.clicks, 3);
}

// An opening counts one, and so does a numbered cell that touches none. In the third board (0, 1)
// lies between two mines and its neighbours are numbers too, so it adds 1 to the one large
// opening; in the fourth the 8 inside the ring does the same.
TEST_F(FieldTest, ThreeBVCountsOpeningsAndNumbersNoOpeningReaches) {
  struct Case {
    const char* name;
    const char* board[9];
    int threeBV;
  } cases[] = {
      {"one mine in the middle",
       {".........", ".........", ".........", ".........", "....*....", ".........", ".........",
        ".........", "........."},
       1},
      {"a wall of mines parts two openings",
       {"....*....", "....*....", "....*....", "....*....", "....*....", "....*....", "....*....",
        "....*....", "....*...."},
       2},
      {"a number between two mines touches no opening",
       {"*........", ".........", "*........", ".........", ".........", ".........", ".........",
        ".........", "........."},
       2},
      {"mines all round a cell",
       {"***......", "*.*......", "***......", ".........", ".........", ".........", ".........",
        ".........", "........."},
       2},
  };
  for (const Case& c : cases) {
    Start(0);
    Lay(c.board);
    // Lay leaves openCount at 0 on these boards, which have no `o`; setting 1 makes the field look
    // begun.
    f_.openCount = 1;
    EXPECT_EQ(ThreeBV(f_), c.threeBV) << c.name;
  }
}

TEST_F(FieldTest, EveryEndOfAGameIsReportedOnceWithItsClicks) {
  Start(0);
  AppearAll();
  Click(4, 4);
  EXPECT_TRUE(out_.finished.empty() || f_.won);
  // Enter leaves the running game: it counts, as lost.
  FieldInput enter;
  enter.enterReleased = true;
  Step(enter);
  ASSERT_EQ(out_.finished.size(), 1u);
  EXPECT_FALSE(out_.finished[0].won);
  EXPECT_EQ(out_.finished[0].clicks, 1);
  EXPECT_EQ(out_.finished[0].mode, 0);
  // A new field nobody opened is not a game.
  Step(enter);
  EXPECT_TRUE(out_.finished.empty());
  AppearAll();
  stepMs_ = 0;
  // Also set here, as ClearField skips its own setting when a flood opens the last cells together.
  // 12.34 s becomes 123 tenths in the result.
  f_.elapsed = 12.34f;
  ClearField(12.34f);
  ASSERT_TRUE(f_.won);
  const int threeBV = ThreeBV(f_);
  // ClearField clicks nothing after the win, so out_ still holds the winning step.
  ASSERT_EQ(out_.finished.size(), 1u);
  EXPECT_EQ(out_.finished[0],
            (GameResult{0, true, 123, static_cast<std::uint16_t>(threeBV), f_.clicks, 0}));
  EXPECT_GE(f_.clicks, threeBV);  // a click per cell opened is never better than 3BV
  EXPECT_EQ(Mines(), 10);
}

TEST_F(FieldTest, NoGuessBoardsClearFromTheFirstOpeningInEveryMode) {
  for (int mode = 0; mode < kModeCount; ++mode) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " seed " << seed);
      Start(mode, seed);
      // In time although the field exists already: the mines are laid by the first opening.
      f_.noGuess = true;
      AppearAll();
      const int col = f_.columns / 3, row = f_.rows / 2;
      Click(col, row);
      int mines = 0;
      for (int c = 0; c < f_.columns; ++c)
        for (int r = 0; r < f_.rows; ++r) {
          const bool mine = f_.at(c, r).value == kMine;
          mines += mine;
          EXPECT_FALSE(mine && (c == col || r == row));
        }
      EXPECT_EQ(mines, f_.mines);
      EXPECT_FALSE(f_.noGuessFallback);
      EXPECT_TRUE(
          solver::ClearsWithoutGuess(f_.columns, f_.rows, MineLayout(f_), CellIndex(f_, col, row)));
    }
  }
}

TEST_F(FieldTest, WhenNoBoardWithoutGuessingIsFoundTheFieldSaysSo) {
  // Sixty mines on the 64 cells outside the first cell's row and column: no such board
  // can be cleared by deduction.
  Start(0);
  f_.noGuess = true;
  f_.mines = 60;
  AppearAll();
  Click(4, 4);
  EXPECT_TRUE(f_.noGuessFallback);
  EXPECT_EQ(Mines(), 60);
  for (int i = 0; i < 9; ++i) {
    EXPECT_NE(f_.at(4, i).value, kMine);
    EXPECT_NE(f_.at(i, 4).value, kMine);
  }
  // The next field starts without the note.
  FieldInput enter;
  enter.enterReleased = true;
  Step(enter);
  EXPECT_FALSE(f_.noGuessFallback);
}

// One mine at (1, 0) of a Beginner board; the other nine lie anywhere far off.
constexpr const char* kOneMineCorner[9] = {"o*.......", ".........", ".........",
                                           ".........", ".........", ".........",
                                           ".........", ".........", "........."};
// The 1 at (0, 1) has its mine among (0, 0), (1, 0), (0, 2) and (1, 2). The 1 at (1, 1) sees those
// four and also (2, 0) and (2, 2), so these two cannot hold a mine.
constexpr const char* kOneMineRowOpen[9] = {".*.......", "ooo......", ".........",
                                            ".........", ".........", ".........",
                                            ".........", ".........", "........."};

TEST_F(FieldTest, AHintMarksAProvenSafeCellOrElseTheLeastLikelyMine) {
  Start(0);
  EXPECT_FALSE(GiveHint(f_, out_));  // before the first opening there is nothing to tell
  Lay(kOneMineCorner);
  // Lay counted the one mine drawn; raising the total to 10 leaves nine to be spread over the 81 -
  // 1 - 3 = 77 cells out of the open cell's sight.
  f_.mines = 10;
  f_.elapsed = 5;
  // The open 1 in the corner proves nothing; its three neighbours hold a mine at 1 in 3,
  // every far cell at about 9 in 77.
  ASSERT_TRUE(GiveHint(f_, out_));
  EXPECT_FALSE(f_.hintSafe);
  EXPECT_FALSE(f_.hintCol <= 1 && f_.hintRow <= 1);
  // A hint costs ten seconds: 5 becomes 15.
  EXPECT_FLOAT_EQ(f_.elapsed, 15);
  // Three 1s in a row under the mine: (2, 0) and (2, 2) are proved safe.
  Start(0);
  Lay(kOneMineRowOpen);
  f_.mines = 10;
  ASSERT_TRUE(GiveHint(f_, out_));
  EXPECT_TRUE(f_.hintSafe);
  EXPECT_EQ(f_.hintCol, 2);
  EXPECT_EQ(f_.hintRow, 0);
  // Start has reset the count, so the hint on the earlier board is not in it.
  EXPECT_EQ(f_.hints, 1);
  ASSERT_EQ(out_.actions.size(), 1u);
  EXPECT_EQ(out_.actions.back(), (FieldAction{FieldAction::kHint, 2, 0}));
  f_.gameOver = true;
  EXPECT_FALSE(GiveHint(f_, out_));
}

TEST_F(FieldTest, EachClickIsJudgedOnTheFieldBeforeIt) {
  Start(0);
  EXPECT_EQ(JudgeClick(f_, {FieldAction::kOpen, 4, 4}).kind, ClickVerdict::kFirst);
  Lay(kOneMineCorner);
  f_.mines = 10;
  // Nothing is proved safe on this board, so even one of the least risky cells is a guess.
  EXPECT_EQ(JudgeClick(f_, {FieldAction::kOpen, 5, 5}).kind, ClickVerdict::kGuess);
  const ClickVerdict corner = JudgeClick(f_, {FieldAction::kOpen, 1, 1});
  EXPECT_EQ(corner.kind, ClickVerdict::kGuess);
  EXPECT_GT(corner.risk, 0.3);
  Start(0);
  Lay(kOneMineRowOpen);
  f_.mines = 10;
  EXPECT_EQ(JudgeClick(f_, {FieldAction::kOpen, 2, 2}).kind, ClickVerdict::kSafe);
  const ClickVerdict far = JudgeClick(f_, {FieldAction::kOpen, 7, 7});
  // Opening an unproved cell is a mistake rather than a guess once a safe one, here (2, 0), could
  // be proved.
  EXPECT_EQ(far.kind, ClickVerdict::kMistake);
  EXPECT_EQ(far.safeExample, CellIndex(f_, 2, 0));
  EXPECT_GT(far.risk, 0);
  // A chord on (1, 1) would open the mine's neighbours too: not proved.
  EXPECT_EQ(JudgeClick(f_, {FieldAction::kChord, 1, 1}).kind, ClickVerdict::kMistake);
}

TEST(FieldRounding, HalvesGoToEven) {
  // A half goes to its even neighbour: -0.5 lies between -1 and 0 and gives 0, while 1.5 and 2.5
  // both give 2.
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.51), 3);
  // An opened cell's timer of 0 lands on -0.5: the plain frame, not the one before it.
  MineCell open;
  open.opened = true;
  open.value = 3;
  EXPECT_EQ(OpenCellFrame(open), 3);
}

}  // namespace
