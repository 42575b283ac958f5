// SPDX-License-Identifier: GPL-3.0-or-later
// Records the journals kept under tests/journals by playing the game headless through
// its own recording, as a player at the keyboard and the mouse would:
//   sparkfuse_record_journals FOLDER   writes FOLDER/{keyboard_won,chords_hint}.journal
// and prints each field as it was won (for counting its 3BV by hand).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/files.h"
#include "core/journal.h"
#include "core/testing.h"
#include "driver.h"
#include "sparkfuse/game.h"
#include "sparkfuse/journal_program.h"

namespace fs = std::filesystem;
using core::MouseButton;
using core::testing::GameSession;
using namespace sparkfuse;
using sparkfuse::testing::Driver;

namespace {

bool IsMine(const MineCell& cell) {
  return cell.value == kMine;
}

struct Player : Driver {
  void Key(int vk) { game.PressVk(vk); }
  // The cursor walks to (col, row) one arrow key at a time.
  void CursorTo(int col, int row) {
    while (field().cursorCol != col) Key(field().cursorCol < col ? kKeyRight : kKeyLeft);
    while (field().cursorRow != row) Key(field().cursorRow < row ? kKeyDown : kKeyUp);
  }
  // In the menu: the arrows move the highlight to the `index`th button of the page.
  void HighlightTo(int index) {
    while (State().screen.highlight != index)
      Key(State().screen.highlight < index ? kKeyDown : kKeyUp);
  }
  // Opens every closed cell without a mine, `open` doing it.
  void OpenTheRest(const std::function<void(int, int)>& open) {
    for (int r = 0; r < field().rows && !field().gameOver; ++r)
      for (int c = 0; c < field().columns && !field().gameOver; ++c)
        if (!field().at(c, r).opened && !IsMine(field().at(c, r))) open(c, r);
  }
  // A number whose mines all lie closed around it, and a closed safe neighbour to open.
  bool FindChord(int* col, int* row) {
    for (int c = 0; c < field().columns; ++c)
      for (int r = 0; r < field().rows; ++r) {
        const MineCell& cell = field().at(c, r);
        if (!cell.opened || cell.value < 1 || cell.value > 8) continue;
        bool safeClosed = false;
        for (int dc = -1; dc <= 1; ++dc)
          for (int dr = -1; dr <= 1; ++dr)
            if (field().Inside(c + dc, r + dr)) {
              const MineCell& n = field().at(c + dc, r + dr);
              safeClosed |= !n.opened && !IsMine(n) && !n.flagged;
            }
        if (safeClosed && field().flagsLeft >= cell.value - FlagsAround(field(), c, r)) {
          *col = c;
          *row = r;
          return true;
        }
      }
    return false;
  }
  void FlagMinesAround(int col, int row, const std::function<void(int, int)>& flag) {
    for (int dc = -1; dc <= 1; ++dc)
      for (int dr = -1; dr <= 1; ++dr)
        if (field().Inside(col + dc, row + dr)) {
          const MineCell& n = field().at(col + dc, row + dr);
          if (IsMine(n) && !n.flagged) flag(col + dc, row + dr);
        }
  }
};

bool Record(const fs::path& file, const std::function<void(Player&)>& play) {
  for (const std::string& name : JournalProgram().state_files) fs::remove(name);
  std::string error;
  if (!core::journal::StartRecording(file, JournalProgram(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  bool ok;
  {
    GameSession game(GameMain);
    ok = game.Start();
    if (ok) {
      Player player{{game}};
      play(player);
      ok = game.Quit() == 0;
    }
  }
  core::journal::Stop();
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.c_str());
  return ok;
}

void PrintWon() {
  std::printf("won in %.1f s, %d clicks, %d hints, 3BV %d:\n%s", Driver::field().elapsed,
              Driver::field().clicks, Driver::field().hints, ThreeBV(Driver::field()),
              DumpField(Driver::field(), true).c_str());
}

// Beginner from the menu to the statistics page, by the keyboard alone.
void KeyboardWon(Player& p) {
  p.game.Advance(500);
  p.Key(kKeyDown);  // the highlight appears on "New Game"
  p.Key(kKeyEnter);
  p.HighlightTo(0);
  p.Key(kKeyEnter);  // "Beginner"
  p.game.Advance(2200);
  p.Key(kKeyDown);  // the cursor appears in the middle
  p.Key(kKeySpace);
  p.OpenTheRest([&](int c, int r) {
    p.CursorTo(c, r);
    p.Key(kKeySpace);
  });
  PrintWon();
  p.game.Advance(1000);
  p.Key(27);
  p.HighlightTo(1);
  p.Key(kKeyEnter);  // "Best Time"
  p.HighlightTo(0);
  p.Key(kKeyEnter);  // "Statistics"
  p.game.Advance(300);
}

// Beginner with the mouse: a hint taken and followed, chords by the middle button, by
// both buttons and by D on the cursor, then the rest opened and the statistics shown.
void ChordsHint(Player& p) {
  p.game.Advance(500);
  p.Play(0);
  p.ClickCell(4, 4);
  p.Key('H');
  const int hc = p.field().hintCol, hr = p.field().hintRow;
  p.game.Advance(300);
  if (hc >= 0) p.ClickCell(hc, hr);
  int c = 0, r = 0;
  for (int gesture = 0; gesture < 3 && !p.field().gameOver && p.FindChord(&c, &r); ++gesture) {
    if (gesture == 2) {
      p.game.MoveMouse(700, 580);  // out of the way; the cursor does the rest
      p.Key(kKeyDown);
      p.FlagMinesAround(c, r, [&](int fc, int fr) {
        p.CursorTo(fc, fr);
        p.Key('F');
      });
      p.CursorTo(c, r);
      p.Key('D');
      continue;
    }
    p.FlagMinesAround(c, r, [&](int fc, int fr) { p.ClickCell(fc, fr, MouseButton::kRight); });
    if (gesture == 0) {
      p.ClickCell(c, r, MouseButton::kMiddle);
    } else {
      p.game.MoveMouse(Driver::CellX(c), Driver::CellY(r));
      p.game.Advance(60);
      p.game.MouseDown(MouseButton::kLeft);
      p.game.MouseDown(MouseButton::kRight);
      p.game.Advance(60);
      p.game.MouseUp(MouseButton::kLeft);
      p.game.MouseUp(MouseButton::kRight);
      p.game.Advance(60);
    }
  }
  p.OpenTheRest([&](int oc, int orow) { p.ClickCell(oc, orow); });
  PrintWon();
  p.game.Advance(1000);
  p.ClickButton(p.field().menuButton);
  p.ClickButton(p.menu().bestTimeButton);
  p.ClickButton(p.menu().statisticsButton);
  p.game.MoveMouse(5, 595);
  p.game.Advance(300);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sparkfuse_record_journals FOLDER\n");
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  core::testing::RunDir run(SPARKFUSE_RUN_DIR);
  if (!run.ok()) return 2;
  bool ok = Record(folder / "keyboard_won.journal", KeyboardWon);
  ok &= Record(folder / "chords_hint.journal", ChordsHint);
  return ok ? 0 : 1;
}
