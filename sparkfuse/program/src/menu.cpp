// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/menu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/i18n.h"
#include "core/message.h"
#include "sparkfuse/game.h"

namespace sparkfuse {
namespace {

using common::i18n::Fill;
using common::i18n::Tr;

constexpr std::uint32_t kTitleColor = 0xD2781E;
// A button's icon stands this far left of the screen's middle.
constexpr int kIconLeft = 110;

// Each line is translated on its own and joined by a carriage return, the character at which
// LayoutText starts a new line. An empty entry adds only its separator, so A, empty, B becomes A,
// two returns, B.
std::string JoinLines(std::initializer_list<const char*> lines) {
  std::string text;
  bool first = true;
  for (const char* line : lines) {
    if (!first) text += kCarriageReturn;
    // An empty line stays empty: "" is the catalogue's header.
    if (*line) text += Tr(line);
    first = false;
  }
  return text;
}

void SectInit(TBtnSect& b, std::uint16_t y, const char* caption, std::uint8_t icon,
              std::uint8_t page) {
  ButtonInit(b, y, Tr(caption), icon);
  b.page = page;
}

// The mode is the index into kModes that MenuUpdate hands to StartField, so it must match the
// caption: 2 goes with Expert.
void ModeInit(TBtnMode& b, std::uint16_t y, const char* caption, std::uint8_t icon,
              std::uint8_t mode) {
  ButtonInit(b, y, Tr(caption), icon);
  b.mode = mode;
}

void Title(const char* text) {
  gl_SetColor(kTitleColor, 255);
  DrawText(Tr(text), 20, 150);
}

void Body(const std::string& text, float y, float x = 10) {
  gl_SetColor(0xFFFFFF, 255);
  DrawText(text, x, y);
}

// The buttons of a page from top to bottom, as the arrow keys walk them.
std::vector<TButton*> PageButtons(TMenu& m, std::uint8_t page) {
  // The screen's highlight is an index into this list, so the order must follow the y positions
  // MenuInit gives. A button left out here can still be clicked but not reached by the keys.
  switch (page) {
    case kPageMain:
      return {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton, &m.quitButton};
    case kPageModes:
      return {&m.beginnerButton, &m.intermediateButton, &m.expertButton,
              &m.loserButton,    &m.noGuessButton,      &m.backButton};
    case kPageBestTimes:
      return {&m.statisticsButton, &m.backButton};
    default:
      return {&m.backButton};
  }
}

// Runs before the page's buttons are tested, because Pressed relies on the highlighted button and
// the Enter state stored here.
void UpdateHighlight(ScreenState& screen, const std::vector<TButton*>& buttons) {
  const int move = int{inp_KeyUp(kKeyDown)} + int{inp_KeyUp(kKeyRight)} - int{inp_KeyUp(kKeyUp)} -
                   int{inp_KeyUp(kKeyLeft)};
  if (State().run.mouseMoved) screen.highlight = -1;
  if (move) {
    const int n = static_cast<int>(buttons.size());
    // The first key only shows the highlight at the top. After that it wraps: with 5 buttons, Up
    // from 0 gives (-1 % 5 + 5) % 5 = 4.
    screen.highlight = screen.highlight < 0 ? 0 : ((screen.highlight + move) % n + n) % n;
  }
  // The index can be left over from a page with more buttons. The cast keeps the comparison
  // signed; unsigned, -1 would count as huge and turn the highlight on.
  if (screen.highlight >= static_cast<int>(buttons.size())) screen.highlight = 0;
  screen.highlighted = screen.highlight >= 0 ? buttons[screen.highlight] : nullptr;
  screen.enterReleased = inp_KeyUp(kKeyEnter);
}

// The mouse's click, or Enter on the highlighted button.
bool Pressed(TButton& b) {
  const ScreenState& screen = State().screen;
  ButtonUpdate(b);
  // While the keyboard leads, only its button lights up; the mouse's click still counts.
  if (screen.highlighted) b.color = 0xFFFFFF;
  if (&b == screen.highlighted) {
    b.color = 0xFF0000;
    // Enter gives the same result as a mouse click. If the mouse already clicked this button in
    // this step, ButtonUpdate has played the sound, so it is not played twice.
    if (screen.enterReleased && !b.clicked) {
      b.clicked = true;
      PlaySound(SoundId::kClick);
    }
  }
  return b.clicked;
}

void ToggleNoGuess(TButton& b) {
  GameState& g = State();
  b.clicked = false;
  g.run.settings.noGuess = !g.run.settings.noGuess;
  const std::uint16_t y = b.y;
  const std::uint8_t icon = b.icon;
  // The new caption can have another width, so the button is laid out again to stay centred.
  // ButtonInit wants y and icon as well, and both keep their old values.
  ButtonInit(b, y, NoGuessCaption(g.run.settings.noGuess), icon);
  std::string error;
  if (!WriteSettings(kSettingsFile, g.run.settings, &error))
    core::ShowMessage(
        Tr(kCaption),
        Fill(Tr("The settings could not be saved to \"%1\": %2"), {kSettingsFile, error}),
        core::MessageKind::kWarning);
}

// The columns stand where the English page has them; a column whose widest text would
// reach the next one pushes the rest to the right.
void DrawStatistics(const Statistics& stats) {
  gl_SetColor(0xFFFFFF, 255);
  constexpr int kColumns = 8;
  constexpr float kColumnGap = 12;
  float columns[kColumns] = {10, 150, 235, 305, 390, 475, 575, 680};
  const char* heads[kColumns] = {"",       "Played",   "Won",  "Win %",
                                 "Streak", "Best run", "Best", "Average"};
  std::string cells[kModeCount + 1][kColumns];
  for (int i = 0; i < kColumns; ++i) cells[0][i] = *heads[i] ? Tr(heads[i]) : "";
  for (int mode = 0; mode < kModeCount; ++mode) {
    const ModeStatistics& s = stats.modes[mode];
    // A mode without games or wins shows a dash, which also keeps the rate and the average from
    // being worked out on zero.
    const std::string row[kColumns] = {
        Tr(kModes[mode].name),
        std::to_string(s.played),
        std::to_string(s.won),
        s.played ? FixedText(WinRate(s), 0) + "%" : "-",
        std::to_string(s.streak),
        std::to_string(s.bestStreak),
        s.won ? Fill(Tr("%1 sec"), {ShownNumber(s.bestTenths / 10.0, 1)}) : "-",
        s.won ? Fill(Tr("%1 sec"), {ShownNumber(AverageSeconds(s), 1)}) : "-",
    };
    std::copy(std::begin(row), std::end(row), cells[mode + 1]);
  }
  float widest[kColumns] = {};
  for (const auto& line : cells)
    for (int i = 0; i < kColumns; ++i) widest[i] = std::max<float>(widest[i], TextWidth(line[i]));
  // Works from left to right, since a pushed column can move the next: a first column 150 wide
  // puts the second at max(150, 10 + 150 + 12) = 172.
  for (int i = 1; i < kColumns; ++i)
    columns[i] = std::max(columns[i], columns[i - 1] + widest[i - 1] + kColumnGap);
  // Too wide for the screen so: the columns side by side, the room left shared by the gaps.
  const float right = static_cast<float>(gl_GetResX()) - columns[0];
  if (columns[kColumns - 1] + widest[kColumns - 1] > right) {
    float packed = columns[0];
    for (float w : widest) packed += w;
    // Example at 800 pixels: right is 790; widths adding up to 710 make packed 720, leaving (790 -
    // 720) / 7 = 10 per gap. With no room left the gap is 0, so the columns still do not overlap.
    const float gap = std::max(0.0f, (right - packed) / (kColumns - 1));
    for (int i = 1; i < kColumns; ++i) columns[i] = columns[i - 1] + widest[i - 1] + gap;
  }
  for (int line = 0; line <= kModeCount; ++line)
    for (int i = 0; i < kColumns; ++i)
      DrawText(cells[line][i], columns[i], line ? 195.0f + 30 * line : 190.0f);
  DrawText(Tr("Won games (latest last):"), 10, 355);
  const std::size_t shown = std::min<std::size_t>(stats.wins.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    // Takes the last entries in their stored order: of 5 wins, shown is 3 and the indexes are 2, 3
    // and 4. The modulo below keeps the mode within kModes.
    const WonGame& w = stats.wins[stats.wins.size() - shown + i];
    DrawText(Fill(Tr("%1 : %2 sec, 3BV %3, 3BV/s %4, clicks %5, efficiency %6%"),
                  {Tr(kModes[w.mode % kModeCount].name), ShownNumber(w.tenths / 10.0, 1),
                   std::to_string(w.threeBV), ShownNumber(ThreeBVPerSecond(w.threeBV, w.tenths), 2),
                   std::to_string(w.clicks), FixedText(Efficiency(w.threeBV, w.clicks) * 100, 0)}),
             10, 380.0f + 22 * i);
  }
  if (stats.wins.empty()) DrawText(Tr("none yet"), 10, 380);
}

}  // namespace

std::string CreditsText() {
  return JoinLines({
      "Programmer and game designer",
      "    the Sparkfuse team",
      "",
      "3D designer",
      "    the Sparkfuse team",
      "",
      "Contact: write to the Sparkfuse team through the project's issue tracker",
  });
}

std::string HelpText() {
  return JoinLines({
      "Game Mode: ",
      "Beginner : field 9x9 , 10 mines",
      "Intermediate : field 16x16 , 40 mines",
      "Expert : field 30x16 , 99 mines",
      "Loser : field 30x16 , 10 mines",
      "",
      "Controls:",
      "Left Mouse Button : Open Cell",
      "Right Mouse Button : Set flag",
      "Enter : Reset game",
      "Escape : Back to menu",
  });
}

std::string KeysHelpText() {
  return JoinLines({
      "Keyboard:",
      "Arrow keys : Move the cursor",
      "Space : Open Cell",
      "F : Set flag",
      "D : Open around a number",
      "H : Hint (+10 sec)",
      "",
      "Middle Mouse Button, or both",
      "Buttons together : Open around",
      "a number with as many flags",
  });
}

const char* NoGuessCaption(bool on) {
  return Tr(on ? "No guessing: on" : "No guessing: off");
}

// Measures the caption for the box that ButtonUpdate tests, so the font must be loaded before, and
// a changed caption needs a new call. Colour and click start afresh too.
void ButtonInit(TButton& b, std::uint16_t y, const std::string& caption, std::uint8_t icon) {
  b.y = y;
  b.caption = caption;
  b.icon = icon;
  b.w = TextWidth(caption);
  b.h = FontHeight(State().run.font);
  // Centred, unless so wide that it would reach the icon ButtonDraw puts left of it.
  const int besideIcon = gl_GetResX() / 2 - kIconLeft + kCellPixels + 6;
  // At 800 pixels besideIcon is 400 - 110 + 24 + 6 = 320. A caption 100 wide starts at 350; one
  // 200 wide would start at 300 and is moved to 320.
  b.x = static_cast<std::uint16_t>(std::max(gl_GetResX() / 2 - b.w / 2, besideIcon));
  b.color = 0xFFFFFF;
  b.clicked = false;
}

// The box includes its left and top edges but not its right and bottom ones. Both branches set
// clicked, so a click lasts until the next update unless the caller clears it earlier.
void ButtonUpdate(TButton& b) {
  TPoint mouse;
  inp_GetMousePos(mouse);
  if (mouse.x >= b.x && mouse.x < b.x + b.w && mouse.y >= b.y && mouse.y < b.y + b.h) {
    b.color = 0xFF0000;
    b.clicked = inp_MouseUp(1);
    if (b.clicked) PlaySound(SoundId::kClick);
  } else {
    b.color = 0xFFFFFF;
    // A click belongs to the step it happened in.
    b.clicked = false;
  }
}

// The icon is a frame of the 4 x 4 open-cell sheet and is drawn in white; only the caption takes
// the button's colour.
void ButtonDraw(const TButton& b) {
  GameState& g = State();
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(g.run.tex.cellsOpen);
  gl_RenderSprite(static_cast<float>(gl_GetResX() / 2 - kIconLeft), b.y - 2.0f, kCellPixels,
                  kCellPixels, 4, 4, b.icon, 0);
  gl_TexDisable();
  gl_SetColor(b.color, 255);
  DrawText(b.caption, b.x, b.y);
}

// Captions are translated and measured here and the no-guess setting is read, so the font, the
// translations and the settings must be in place before.
void MenuInit() {
  TMenu& m = State().screen.menu;
  SectInit(m.newGameButton, 150, "New Game", 1, kPageModes);
  SectInit(m.bestTimeButton, 200, "Best Time", 2, kPageBestTimes);
  SectInit(m.helpButton, 250, "Help", 3, kPageHelp);
  SectInit(m.creditsButton, 300, "Credits", 4, kPageCredits);
  ButtonInit(m.quitButton, 460, Tr("Quit"), 15);
  // Back shares its height with Quit: the main page draws Quit, the others Back.
  SectInit(m.backButton, 460, "Back", 15, kPageMain);
  ModeInit(m.beginnerButton, 150, "Beginner", 1, 0);
  ModeInit(m.intermediateButton, 200, "Intermediate", 2, 1);
  ModeInit(m.expertButton, 250, "Expert", 3, 2);
  ModeInit(m.loserButton, 300, "Loser", 4, 3);
  ButtonInit(m.noGuessButton, 380, NoGuessCaption(State().run.settings.noGuess), 9);
  SectInit(m.statisticsButton, 410, "Statistics", 5, kPageStatistics);
  State().screen.menuPage = kPageMain;
}

void MenuUpdate() {
  GameState& g = State();
  TMenu& m = g.screen.menu;
  // The page is read once, so the branches below go by the page the step began with. A click that
  // changes menuPage does not also reach the new page's branch.
  const std::uint8_t page = g.screen.menuPage;
  UpdateHighlight(g.screen, PageButtons(m, page));
  if (page == kPageMain) {
    for (TBtnSect* b : {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton}) {
      if (Pressed(*b)) {
        g.screen.menuPage = b->page;
        b->clicked = false;
      }
    }
    if (Pressed(m.quitButton)) {
      murga_Stop();
      // Leaves before the test of Back, which lies at the same height and could otherwise take the
      // same click.
      return;
    }
  } else if (page == kPageModes) {
    for (TBtnMode* b :
         {&m.beginnerButton, &m.intermediateButton, &m.expertButton, &m.loserButton}) {
      if (Pressed(*b)) {
        b->clicked = false;
        StartField(b->mode);
      }
    }
    if (Pressed(m.noGuessButton)) ToggleNoGuess(m.noGuessButton);
  } else if (page == kPageBestTimes) {
    if (Pressed(m.statisticsButton)) {
      g.screen.menuPage = m.statisticsButton.page;
      m.statisticsButton.clicked = false;
    }
  }
  if (Pressed(m.backButton)) {
    g.screen.menuPage = m.backButton.page;
    m.backButton.clicked = false;
  }
  // A new page starts its highlight at its top button.
  if (g.screen.menuPage != page && g.screen.highlight >= 0) g.screen.highlight = 0;
}

// Draws from back to front: logo, half-transparent dark band, then the page's content. It only
// reads the menu's state; the button colours and the page come from MenuInit and MenuUpdate.
void MenuDraw() {
  GameState& g = State();
  TMenu& m = g.screen.menu;
  const int resX = gl_GetResX();

  gl_SetColor(0xFFFFFF, 255);
  const TTexSize logo = tex_GetSize(g.run.tex.logo);
  gl_TexEnable(g.run.tex.logo);
  gl_RenderTex(static_cast<float>(resX / 2 - logo.width / 2), 20, static_cast<float>(logo.width),
               static_cast<float>(logo.height), 0);
  gl_TexDisable();

  gl_SetColor(0x000000, 100);
  gl_RenderRect(0, 130, static_cast<float>(resX), 500);

  switch (g.screen.menuPage) {
    case kPageMain:
      for (const TBtnSect* b :
           {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton})
        ButtonDraw(*b);
      ButtonDraw(m.quitButton);
      break;
    case kPageCredits:
      Title("Credits");
      Body(CreditsText(), 200);
      break;
    case kPageModes:
      Title("Choose game mode");
      for (const TBtnMode* b :
           {&m.beginnerButton, &m.intermediateButton, &m.expertButton, &m.loserButton})
        ButtonDraw(*b);
      ButtonDraw(m.noGuessButton);
      break;
    case kPageStatistics:
      Title("Statistics");
      DrawStatistics(g.run.stats);
      break;
    case kPageBestTimes: {
      Title("Best time");
      // These times come from the field, not from the statistics. A mode still at kNoBestTime
      // shows as 999 seconds.
      const BestTimes& best = g.play.field.bestTimes;
      for (int i = 0; i < kModeCount; ++i)
        Body(Fill(Tr("%1 : %2 sec"), {Tr(kModes[i].name), std::to_string(best[i])}),
             200.0f + 50 * i);
      ButtonDraw(m.statisticsButton);
      break;
    }
    case kPageHelp:
      Title("Help");
      Body(HelpText(), 200);
      Body(KeysHelpText(), 200, 420);
      break;
    default:
      break;
  }
  if (g.screen.menuPage != kPageMain) ButtonDraw(m.backButton);
}

}  // namespace sparkfuse
