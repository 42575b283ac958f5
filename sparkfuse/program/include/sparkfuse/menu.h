// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu: a logo, five pages and text buttons with a cell icon that light up under
// the mouse.
#include <cstdint>
#include <string>

namespace sparkfuse {

enum MenuPage : std::uint8_t {
  kPageMain = 0,
  kPageCredits = 1,
  kPageModes = 2,
  kPageBestTimes = 3,
  kPageHelp = 4,
  kPageStatistics = 5,
};

struct TButton {
  std::uint16_t x = 0, y = 0;  // caption position; x centres it
  std::uint16_t w = 0, h = 0;  // caption size in the bitmap font
  std::string caption;
  std::uint8_t icon = 0;  // frame of the open-cell sheet beside the caption
  bool clicked = false;
  std::uint32_t color = 0xFFFFFF;
};

struct TBtnSect : TButton {
  std::uint8_t page = kPageMain;
};

struct TBtnMode : TButton {
  std::uint8_t mode = 0;
};

struct TMenu {
  TButton quitButton;
  TBtnSect newGameButton, creditsButton, bestTimeButton, helpButton, backButton;
  TBtnMode beginnerButton, intermediateButton, expertButton, loserButton;
  TButton noGuessButton;      // on the mode page: boards without guessing
  TBtnSect statisticsButton;  // on the best-times page
};

void ButtonInit(TButton& button, std::uint16_t y, const std::string& caption, std::uint8_t icon);
void ButtonUpdate(TButton& button);
void ButtonDraw(const TButton& button);

void MenuInit();
void MenuUpdate();
void MenuDraw();

// The credits and help pages, lines joined by carriage returns.
std::string CreditsText();
std::string HelpText();
// Beside the help: the keys of the keyboard's play and the chords.
std::string KeysHelpText();
// The caption of the no-guessing switch as it stands.
const char* NoGuessCaption(bool on);

}  // namespace sparkfuse
