// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays sparkfuse through a headless session as a player would: clicks on the menu's and
// the field's buttons, on cells, and the keys. Shared by the game tests, the screenshots,
// the frame benchmark and the tools that record journals.
#include "core/testing.h"
#include "sparkfuse/game.h"

namespace sparkfuse::testing {

struct Driver {
  core::testing::GameSession& game;
  int scale = 1;  // window pixels per pixel of the game's screen: where clicks land

  static TMinesField& field() { return State().play.field; }
  static TMenu& menu() { return State().screen.menu; }

  // The menu's buttons and the field's two text buttons alike.
  template <typename Button>
  void ClickButton(const Button& b) {
    game.Click((b.x + b.w / 2.0f) * scale, (b.y + b.h / 2.0f) * scale);
  }
  static float CellX(int col) { return field().originX + 24.0f * col + 12; }
  static float CellY(int row) { return field().originY + 24.0f * row + 12; }
  void ClickCell(int col, int row, core::MouseButton button = core::MouseButton::kLeft) {
    game.Click(CellX(col) * scale, CellY(row) * scale, button);
  }
  static const TBtnMode& ModeButton(int mode) {
    const TBtnMode* buttons[] = {&menu().beginnerButton, &menu().intermediateButton,
                                 &menu().expertButton, &menu().loserButton};
    return *buttons[mode];
  }
  // From the main page: "New Game", the mode, and the time the cells take to appear.
  void Play(int mode) {
    ClickButton(menu().newGameButton);
    ClickButton(ModeButton(mode));
    game.Advance(2200);
  }
};

}  // namespace sparkfuse::testing
