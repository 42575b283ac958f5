// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: five round buttons, the panels that fade in above them (levels, scores,
// credits), the name entry of a new score and the word "Pause".
#include <string>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "loco_z47/frame.h"
#include "zengl/zengl.h"

namespace loco_z47 {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kCentred = ZGL_TEXT_HALIGN_CENTER | ZGL_TEXT_VALIGN_CENTER;
constexpr std::uint8_t kKeyEnter = 0x1C;
// Alpha moves between 0 and 255, so a full fade takes 51 updates. The step must divide 255 evenly:
// MenuTick compares alpha with exactly 255 before it takes a level click.
constexpr float kPanelStep = 5;

// The picture of a round button is size x size; its circle sits 2 pixels left of and 4
// above the picture's middle.
TRoundButton RoundButton(const char* caption, float x, float y, float size, float radius) {
  TRoundButton b;
  b.x = x;
  b.y = y;
  b.w = b.h = size;
  // The circle is what the mouse is tested against. "New game" at (12, 380) with size 100 gets its
  // centre at (60, 426); level 3 at (43, 343) with size 40 gets (61, 359).
  b.circleX = x + (size / 2 - 2);
  b.circleY = y + (size / 2 - 4);
  b.radius = radius;
  b.caption = Translated(caption);
  return b;
}

TRoundButton LargeButton(const char* caption, float x, float y) {
  return RoundButton(caption, x, y, 100, 46);
}

TRoundButton SmallButton(const char* caption, float x, float y) {
  return RoundButton(caption, x, y, 40, 18);
}

// The widest a large button's caption may be inside its brass rim: about the widest of
// the game's own ("Credits"). A caption of two lines sits off the face's middle, where the
// face is narrower.
constexpr float kFaceWidth = 80, kFaceWidthTwoLines = 70;

// A longer word (a translation's) is drawn smaller rather than over the rim.
void FitCaption(TRoundButton& b) {
  const float limit = b.caption.find('\n') == std::string::npos ? kFaceWidth : kFaceWidthTwoLines;
  // Measured with the button's own letter spacing at full size, then scaled, so the font must be
  // loaded and captionScale and captionStep set beforehand.
  const float width =
      text_GetWidth(State().run.res.font, b.caption.c_str(), b.captionStep) * b.captionScale;
  // Only ever shrinks: a caption 100 wide at scale 0.8 against a limit of 80 ends at scale 0.64.
  if (width > limit) b.captionScale *= limit / width;
}

// Callers pass halves and fractions of a panel's alpha, such as 127.5. The rounded value must stay
// within 0..255, or the cast would wrap.
std::uint8_t Opacity(float alpha) {
  return static_cast<std::uint8_t>(RoundHalfEven(alpha));
}

// Moves one step per call from wherever alpha stands, so a panel toggled in mid-fade turns back
// without a jump.
void Fade(TFadePanel& panel) {
  if (panel.visible && panel.alpha < 255) panel.alpha += kPanelStep;
  if (!panel.visible && panel.alpha > 0) panel.alpha -= kPanelStep;
}

// Measures without letter spacing, while Text draws with a spacing of 1; callers that need the
// drawn width add those pixels themselves.
float NameWidth(const std::string& name) {
  return text_GetWidth(State().run.res.font, name.c_str(), 0);
}

// The shipped table's names and "Anonymous" are the game's words, shown in the player's
// language; the file keeps them as they are, and any other name is the player's own.
std::string ShownName(const TTopLine& line) {
  // A name still being typed is shown letter for letter, even if it happens to match a word that
  // has a translation.
  if (line.editing) return line.name;
  std::string shown = common::i18n::TrC("score table", line.name);
  // An unchanged result means there was no translation, and the name is returned as stored; only a
  // translated text goes through the conversion from UTF-8.
  return shown == line.name ? line.name : common::Utf8ToCp1251(shown);
}

void Text(float x, float y, float scale, const std::string& text, std::uint8_t alpha) {
  text_DrawEx(State().run.res.font, x, y, scale, 1, text.c_str(), alpha, kWhite, 0);
}

// The caption and the face of a button; large and small ones differ in picture, place
// and opacity only.
void DrawRound(const TRoundButton& b, zglPTexture tex, float x, float y, float size,
               std::uint8_t opacity, std::uint8_t dimmed) {
  const zglTRect box{b.x, b.y, b.w, b.h};
  zglPFont font = State().run.res.font;
  if (b.disabled) {
    asprite2d_Draw(tex, x, y, size, size, 0, 1, dimmed, ZGL_FX_BLEND);
    text_DrawInRectEx(font, &box, b.captionScale, b.captionStep, b.caption.c_str(), dimmed, kWhite,
                      kCentred);
    return;
  }
  // One face is drawn in each state: the plain or held one under the caption, but the hover one
  // (frame 2) over it, at the end. Held implies hover, so the first two draws never both happen.
  if (!b.hover) asprite2d_Draw(tex, x, y, size, size, 0, b.frame, opacity, ZGL_FX_BLEND);
  if (b.held) asprite2d_Draw(tex, x, y, size, size, 0, b.frame, opacity, ZGL_FX_BLEND);
  text_DrawInRectEx(font, &box, b.captionScale, b.captionStep, b.caption.c_str(), opacity, kWhite,
                    kCentred);
  if (b.hover && !b.held) asprite2d_Draw(tex, x, y, size, size, 0, 2, opacity, ZGL_FX_BLEND);
}

}  // namespace

void SetUpMenu() {
  TProgram& p = State();
  p.screen.buttons[kNewGameButton] = LargeButton("New\ngame", 12, 380);
  p.screen.buttons[kContinueButton] = LargeButton("Continue", 142, 380);
  // The longest word of the menu: at the others' size it would cover the brass rim.
  p.screen.buttons[kContinueButton].captionScale = 0.62f;
  p.screen.buttons[kContinueButton].captionStep = -1;
  p.screen.buttons[kScoresButton] = LargeButton("Scores", 272, 380);
  p.screen.buttons[kCreditsButton] = LargeButton("Credits", 402, 380);
  p.screen.buttons[kExitButton] = LargeButton("Exit", 532, 380);
  p.screen.buttons[kLevel1Button] = SmallButton("1", 43, 263);
  p.screen.buttons[kLevel2Button] = SmallButton("2", 43, 303);
  p.screen.buttons[kLevel3Button] = SmallButton("3", 43, 343);
  // Must follow the scale and spacing set for "Continue", since the fitting reads both. The level
  // buttons carry a single digit and are left out.
  for (ButtonId id : {kNewGameButton, kContinueButton, kScoresButton, kCreditsButton, kExitButton})
    FitCaption(p.screen.buttons[id]);
  // There is nothing to continue until GamePaused enables it.
  p.screen.buttons[kContinueButton].disabled = true;
  p.screen.newGamePanel = p.screen.scoresPanel = p.screen.creditsPanel = TFadePanel{};
}

void SetUpCredits() {
  TProgram& p = State();
  const std::array<TAboutLine, 7> lines{{
      {"programming", 0, 0.6f, 95},
      {"Pavel Shpalin", 0, 1.0f, 182},
      {"gamedesign", 0, 0.6f, 135},
      {"Ida Strelka", 0, 1.0f, 212},
      {"engine", 0, 0.6f, 199},
      {"Lev Kolev", 0, 1.0f, 240},
      {"Railyard 2024", 0, 0.6f, 280},
  }};
  // Copied from the source texts on every call, so a repeated set-up translates the originals and
  // not an earlier translation.
  p.screen.aboutLines = lines;
  for (TAboutLine& line : p.screen.aboutLines) {
    line.text = Translated(line.text.c_str());
    line.width = NameWidth(line.text);
  }
}

void UpdateButton(TRoundButton& b) {
  const zglTCircle circle{b.circleX, b.circleY, b.radius};
  b.hover =
      col2d_PointInCircle(static_cast<float>(mouse_X()), static_cast<float>(mouse_Y()), &circle);
  // Acts on the release, wherever the press began. UpdateTick clears the mouse state after each
  // update, so one release flips the button once.
  if (b.hover && mouse_Up(ZGL_M_BLEFT)) b.toggled = !b.toggled;
  b.held = b.hover && mouse_Down(ZGL_M_BLEFT);
  b.frame = b.held ? 3 : 1;
}

// Panels take their visibility from the toggles before the buttons are updated, so a click starts
// a fade on the next update. Hover must be fresh before the clicks are handled, and typed names
// are read last.
void MenuTick() {
  TProgram& p = State();
  auto& bt = p.screen.buttons;
  p.screen.newGamePanel.visible = bt[kNewGameButton].toggled;
  p.screen.scoresPanel.visible = bt[kScoresButton].toggled;
  p.screen.creditsPanel.visible = bt[kCreditsButton].toggled;
  Fade(p.screen.newGamePanel);
  Fade(p.screen.scoresPanel);
  Fade(p.screen.creditsPanel);

  for (ButtonId id : {kNewGameButton, kContinueButton, kScoresButton, kExitButton, kCreditsButton,
                      kLevel3Button, kLevel2Button, kLevel1Button})
    UpdateButton(bt[id]);

  if (mouse_Up(ZGL_M_BLEFT)) {
    FinishEditing(p.run.topLines);
    for (int level = 1; level <= 3; ++level) {
      // The level buttons follow each other in ButtonId, so level 3 is index 5 + 3 - 1 = 7. A
      // panel still fading takes no level click.
      if (bt[kLevel1Button + level - 1].hover && p.screen.newGamePanel.alpha == 255) {
        // Replaces the whole per-game record, including a paused game, before the rules set up the
        // level in it.
        NewPlay();
        StartGame(*p.play.game, level, p.run.rng);
        bt[kNewGameButton].toggled = false;
        // Also keeps the remaining passes of this loop from starting a second game.
        p.screen.newGamePanel.alpha = 0;
      }
    }
    // UpdateButton has already flipped the clicked button's own toggle; here the other two are
    // cleared, so opening one panel closes the rest.
    if (bt[kNewGameButton].hover) {
      bt[kScoresButton].toggled = false;
      bt[kCreditsButton].toggled = false;
    }
    if (bt[kContinueButton].hover && ContinueGame(*p.play.game))
      bt[kContinueButton].disabled = true;
    if (bt[kScoresButton].hover) {
      bt[kNewGameButton].toggled = false;
      bt[kCreditsButton].toggled = false;
    }
    if (bt[kCreditsButton].hover) {
      bt[kNewGameButton].toggled = false;
      bt[kScoresButton].toggled = false;
    }
    if (bt[kExitButton].hover) zgl_Exit();
  }

  for (TTopLine& line : p.run.topLines) {
    if (line.editing) continue;
    const std::string shown = ShownName(line);
    // One pixel for each gap between letters: 9 letters have 8 gaps. Names hold one byte per
    // letter, so size() counts letters.
    line.nameWidth = NameWidth(shown) + static_cast<float>(shown.size()) - 1;
  }
  for (TTopLine& line : p.run.topLines) {
    if (!line.editing) continue;
    line.name = key_EndReadText();
    // One pixel more than for a finished name, which leaves a gap before the caret.
    line.nameWidth = NameWidth(line.name) + static_cast<float>(line.name.size());
    if (key_Up(kKeyEnter)) {
      line.editing = false;
      // Added after the last read of the typed text, which would otherwise overwrite it. An empty
      // entry becomes the mark alone, and the last loop turns that into "Anonymous" in this same
      // update.
      line.name += kEndMark;
    }
  }
  // The wrap is what makes the caret blink: it fades by 5 per update, and from 0 the next value is
  // 251.
  p.screen.caretAlpha = static_cast<std::uint8_t>(p.screen.caretAlpha - 5);
  for (TTopLine& line : p.run.topLines)
    if (!line.editing && line.name == std::string(1, kEndMark)) line.name = "Anonymous";
}

// The offset puts the picture's middle on the hit circle: for "New game", 12 - 2 + 50 = 60 and 380
// - 4 + 50 = 426.
void DrawButton(const TRoundButton& b) {
  DrawRound(b, State().run.res.button, b.x - 2, b.y - 4, 100, 255, 130);
}

// Level buttons have no fade of their own; they appear and vanish with the new game panel.
void DrawSmallButton(const TRoundButton& b) {
  const float p = State().screen.newGamePanel.alpha;
  DrawRound(b, State().run.res.buttonSmall, b.x - 3, b.y - 5, 40, Opacity(p), Opacity(p / 2));
}

void DrawMenu() {
  TProgram& p = State();
  const TResources& r = p.run.res;
  ssprite2d_Draw(r.gameLogo, 20, 40, 600, 126, 0, 255, ZGL_FX_BLEND);
  for (ButtonId id : {kNewGameButton, kContinueButton, kScoresButton, kExitButton, kCreditsButton})
    DrawButton(p.screen.buttons[id]);
  for (ButtonId id : {kLevel1Button, kLevel2Button, kLevel3Button})
    DrawSmallButton(p.screen.buttons[id]);

  const float a = p.screen.scoresPanel.alpha;
  for (int i = 0; i < 5; ++i) {
    const TTopLine& line = p.run.topLines[static_cast<std::size_t>(i)];
    const float t = 178 + 40 * static_cast<float>(i);
    asprite2d_Draw(r.buttonSmall, 300, t, 40, 40, 0, 1, Opacity(a / 2), ZGL_FX_BLEND);
    // Right-aligned: a name 50 wide starts at 242 and ends at 292, just left of the caret at 295.
    Text(320 - line.nameWidth - 28, t + 13, 1, ShownName(line), Opacity(a));
    Text(316, t + 14, 0.8f, std::to_string(i + 1), Opacity(a));
    Text(344, t + 13, 1, std::to_string(line.points), Opacity(a));
    if (line.editing) pr2d_Rect(295, t + 8, 2, 25, kWhite, p.screen.caretAlpha, ZGL_PR2D_FILL);
  }

  const float c = p.screen.creditsPanel.alpha;
  ssprite2d_Draw(r.head, 407, 190, 140, 140, 0, Opacity(c), ZGL_FX_BLEND);
  for (int i = 0; i < 7; ++i) {
    const TAboutLine& line = p.screen.aboutLines[static_cast<std::size_t>(i)];
    // Smaller lines are pushed down towards the larger ones' baseline, by 18.2 at scale 0.6
    // against 13 at scale 1, and are fainter too: 153 at full alpha.
    Text(line.x, 178 + 20 * static_cast<float>(i) + (2 - line.scale) * 13, line.scale, line.text,
         Opacity(c * line.scale));
  }

  if (p.play.game->paused) Text(290, 156, 1, Translated("Pause"), 255);
}

void InsertScore(std::int32_t score) {
  TProgram& p = State();
  const int entered = InsertScore(p.run.topLines, score);
  // A negative index means the score did not enter the table. Otherwise the engine starts
  // collecting letters, and MenuTick fetches them on each update.
  if (entered >= 0)
    key_BeginReadText(p.run.topLines[static_cast<std::size_t>(entered)].name.c_str(),
                      kNameMaxChars);
}

void GamePaused() {
  State().screen.buttons[kContinueButton].disabled = false;
}

void GameEnded() {
  TProgram& p = State();
  p.screen.buttons[kContinueButton].disabled = true;
  // MenuTick derives visible from toggled, so without this the panel would fade out again at once.
  p.screen.buttons[kScoresButton].toggled = true;
  p.screen.scoresPanel.visible = true;
  p.screen.scoresPanel.alpha = 255;
  InsertScore(p.play.game->score);
}

}  // namespace loco_z47
