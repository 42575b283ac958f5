// SPDX-License-Identifier: GPL-3.0-or-later
// The field as the player meets it: the engine's input for a step, the sounds and page
// changes a step asks for, and the drawing.
#include <cstdio>
#include <string>

#include "common/i18n.h"
#include "core/message.h"
#include "sparkfuse/game.h"

namespace sparkfuse {
namespace {

using common::i18n::Fill;
using common::i18n::Tr;

// Joins the field's rules to the engine in both directions. In an update step ReadFieldInput
// gathers mouse, keys and step time for the rules, and CarryOut turns the FieldOutput they fill
// into sounds, a return to the menu, statistics and saved files. DrawField paints the same game
// state in a frame; what it draws later lies over what came before, so cells come first, then
// particles, texts and marks.
constexpr std::uint32_t kCursorColor = 0xFFD200;
constexpr std::uint32_t kHintSafeColor = 0x20E040;   // proven safe
constexpr std::uint32_t kHintGuessColor = 0xFF9A1E;  // only the least likely mine

// Lets the particle engine draw through the PartCanvas interface by forwarding each call to the
// engine. The spark texture is fixed at construction, so BindSparkTexture needs no argument.
class EngineCanvas final : public PartCanvas {
 public:
  explicit EngineCanvas(TTexture spark) : spark_(spark) {}
  void SetBlend(int mode) override { gl_SetBlend(mode); }
  void BindSparkTexture() override { gl_TexEnable(spark_); }
  void UnbindTexture() override { gl_TexDisable(); }
  void SetColor(std::uint32_t rgb, std::uint8_t alpha) override { gl_SetColor(rgb, alpha); }
  void RenderTex(float x, float y, float w, float h) override { gl_RenderTex(x, y, w, h, 0); }

 private:
  TTexture spark_;
};

void DrawCell(const MineCell& cell, const Textures& tex) {
  // Set once for the whole cell, so a flag fades together with the closed picture under it.
  gl_SetColor(0xFFFFFF, cell.alpha);
  if (cell.opened) {
    gl_TexEnable(tex.cellsOpen);
    gl_RenderSprite(cell.x, cell.y, kCellPixels, kCellPixels, 4, 4, OpenCellFrame(cell), 0);
  } else {
    gl_TexEnable(tex.cellsClose);
    gl_RenderSprite(cell.x, cell.y, kCellPixels, kCellPixels, 2, 2, ClosedCellFrame(cell), 0);
    if (cell.flagged) {
      gl_TexEnable(tex.flag);
      gl_RenderTex(cell.x, cell.y, kCellPixels, kCellPixels, 0);
    }
  }
  gl_TexDisable();
}

// Draws in whatever colour is set; DrawField sets white first so that the picture is not tinted.
void DrawIcon(TTexture texture, float x, float y) {
  gl_TexEnable(texture);
  gl_RenderTex(x, y, 32, 32, 0);
  gl_TexDisable();
}

void DrawGameButton(const TGameButton& b) {
  gl_SetColor(b.color, 255);
  DrawText(b.caption, b.x, b.y);
}

// `text` says what could not be saved, with the file as %1 and the reason as %2.
void Warn(bool written, const char* text, const char* file, const std::string& error) {
  // The callers pass the write call itself as `written`. As `error` is a reference, the reason
  // that call stores is seen here whatever order the arguments are evaluated in.
  if (written) return;
  core::ShowMessage(Tr(kCaption), Fill(Tr(text), {file, error}), core::MessageKind::kWarning);
}

// A frame of `width` pixels round the cell at (col, row), or a filled cell.
void MarkCell(const TMinesField& f, int col, int row, std::uint32_t rgb, std::uint8_t alpha,
              float width) {
  const float x = f.originX + 24.0f * col, y = f.originY + 24.0f * row;
  gl_SetColor(rgb, alpha);
  // A width of zero or less asks for the filled form, kept 2 pixels inside the cell so its edge
  // stays visible.
  if (width <= 0) {
    gl_RenderRect(x + 2, y + 2, x + kCellPixels - 2, y + kCellPixels - 2);
    return;
  }
  // Four strips inside the cell form the frame. They overlap at the corners, which would show with
  // a translucent colour; the frames drawn here use alpha 255.
  gl_RenderRect(x, y, x + kCellPixels, y + width);
  gl_RenderRect(x, y + kCellPixels - width, x + kCellPixels, y + kCellPixels);
  gl_RenderRect(x, y, x + width, y + kCellPixels);
  gl_RenderRect(x + kCellPixels - width, y, x + kCellPixels, y + kCellPixels);
}

// The won game's figures, right-aligned left of the button box.
void DrawResult(const TMinesField& f, const GameResult& r) {
  // Without hints the third line is an empty string. Each hint counts 10 seconds, so 3 hints read
  // as +30 sec.
  const std::string lines[] = {
      Fill(Tr("3BV: %1   3BV/s: %2"),
           {std::to_string(r.threeBV), ShownNumber(ThreeBVPerSecond(r.threeBV, r.tenths), 2)}),
      Fill(Tr("Clicks: %1   Efficiency: %2%"),
           {std::to_string(r.clicks), FixedText(Efficiency(r.threeBV, r.clicks) * 100, 0)}),
      r.hints
          ? Fill(Tr("Hints: %1 (+%2 sec)"), {std::to_string(r.hints), std::to_string(10 * r.hints)})
          : std::string(),
  };
  gl_SetColor(0xFFFFFF, 255);
  // The button box drawn by DrawField starts 100 pixels left of this edge, so the lines end 10
  // pixels before it.
  const float right = f.originX + f.extentX - 110.0f;
  float y = f.originY + f.extentY + 12.0f;
  for (const std::string& line : lines) {
    DrawText(line, right - TextWidth(line), y);
    y += FontHeight(State().run.font) + 2;
  }
}

}  // namespace

FieldInput ReadFieldInput() {
  FieldInput in;
  TPoint mouse;
  inp_GetMousePos(mouse);
  in.mouseX = mouse.x;
  in.mouseY = mouse.y;
  in.leftReleased = inp_MouseUp(1);
  in.rightReleased = inp_MouseUp(2);
  in.leftHeld = inp_MousePress(1);
  in.enterReleased = inp_KeyUp(13);
  in.escapeReleased = inp_KeyUp(27);
  in.stepMs = murga_GetTimer();
  in.middleReleased = inp_MouseUp(3);
  in.rightHeld = inp_MousePress(2);
  // UpdateProc works this out at the start of the step, before it calls here.
  in.mouseMoved = State().run.mouseMoved;
  // Opposite arrows let go in the same step cancel out: right alone gives 1, left alone -1, both 1
  // - 1 = 0.
  in.cursorDx = int{inp_KeyUp(kKeyRight)} - int{inp_KeyUp(kKeyLeft)};
  in.cursorDy = int{inp_KeyUp(kKeyDown)} - int{inp_KeyUp(kKeyUp)};
  in.openKey = inp_KeyUp(kKeySpace);
  in.flagKey = inp_KeyUp('F');
  in.chordKey = inp_KeyUp('D');
  in.hintKey = inp_KeyUp('H');
  return in;
}

void CarryOut(const FieldOutput& out) {
  GameState& g = State();
  std::string error;
  // Commands run in their listed order, so kStopAll silences what came before it and leaves later
  // sounds to play.
  for (const SoundCommand& s : out.sounds) {
    switch (s.kind) {
      case SoundCommand::kPlay:
        PlaySound(s.sound);
        break;
      case SoundCommand::kPlayUnlessPlaying:
        if (!snd_isPlay(g.run.sounds[static_cast<std::size_t>(s.sound)])) PlaySound(s.sound);
        break;
      case SoundCommand::kStopAll:
        snd_StopAll();
        break;
    }
  }
  if (out.toMenu) {
    g.screen.inMenu = true;
    g.screen.menuPage = kPageMain;
  }
  // This comes before the finished games: it hides an older result, while a win in the same output
  // can still set showResult again below.
  if (out.loadBestTimes) {
    g.play.field.bestTimes = ReadBestTimes(kBestTimesFile);
    g.play.showResult = false;
  }
  for (const GameResult& result : out.finished) {
    // The game is counted first, so the file written below already includes it. With several
    // finished games the file is written once for each.
    CountGame(g.run.stats, result);
    if (result.won) {
      g.play.showResult = true;
      g.play.result = result;
    }
    Warn(WriteStatistics(kStatisticsFile, g.run.stats, &error),
         "The statistics could not be saved to \"%1\": %2", kStatisticsFile, error);
  }
  // The won game stands and the time shows on the best-times page; the player is told
  // that it could not be kept.
  if (out.saveBestTimes)
    Warn(WriteBestTimes(kBestTimesFile, g.play.field.bestTimes, &error),
         "The best time could not be saved to \"%1\": %2", kBestTimesFile, error);
}

void DrawField() {
  GameState& g = State();
  const TMinesField& f = g.play.field;
  // A field without columns has no cells to draw yet.
  if (f.columns == 0) return;
  const float ox = f.originX, oy = f.originY;
  const float ex = f.extentX, ey = f.extentY;

  gl_TexDisable();
  gl_SetColor(0x000000, 100);
  // Dark panels go down first: one reaching 5 pixels beyond the board, one above it for the clock
  // and flag count, and one below it for the buttons.
  gl_RenderRect(ox - 5, oy - 5, ox + f.columns * kCellPixels + 5, oy + f.rows * kCellPixels + 5);
  gl_RenderRect(ox, oy - 50, ox + 190, oy - 5);
  gl_RenderRect(ox + ex - 100, oy + ey + 5, ox + ex, oy + ey + 80);

  for (int c = 0; c < f.columns; ++c)
    for (int r = 0; r < f.rows; ++r) DrawCell(f.at(c, r), g.run.tex);

  // Particles are drawn after the whole board, so a later cell cannot cover them.
  EngineCanvas canvas(g.run.tex.boom);
  g.run.particles.DrawAll(canvas);

  // The cells and particles set colours of their own, so white is set again for the icons and
  // numbers.
  gl_SetColor(0xFFFFFF, 255);
  DrawIcon(g.run.tex.timer, ox + 7, oy - 45);
  DrawIcon(g.run.tex.c4, ox + 100, oy - 45);
  DrawText(std::to_string(ClockValue(f)), ox + 45, oy - 40);
  DrawText(std::to_string(f.flagsLeft), ox + 140, oy - 40);

  DrawGameButton(f.resetButton);
  DrawGameButton(f.menuButton);

  gl_TexDisable();
  // A negative hintCol means no hint, and testing it first keeps it out of at(). The mark also
  // goes once the cell is opened or the game ends.
  if (f.hintCol >= 0 && !f.gameOver && !f.at(f.hintCol, f.hintRow).opened) {
    // A proved cell is filled; the least likely mine only framed, so the two differ in
    // shape as well as colour.
    if (f.hintSafe) {
      MarkCell(f, f.hintCol, f.hintRow, kHintSafeColor, 140, 0);
    } else {
      // A faint fill with a solid 3 pixel frame over it.
      MarkCell(f, f.hintCol, f.hintRow, kHintGuessColor, 70, 0);
      MarkCell(f, f.hintCol, f.hintRow, kHintGuessColor, 255, 3);
    }
  }
  // Drawn after the hint, so the cursor stays visible when both are on the same cell.
  if (f.cursorShown && !f.gameOver) MarkCell(f, f.cursorCol, f.cursorRow, kCursorColor, 255, 2);
  if (g.play.showResult && f.won) DrawResult(f, g.play.result);
  if (f.noGuessFallback) {
    gl_SetColor(0xFFFFFF, 255);
    const char* note = Tr("No board without guessing was found: this one may need a guess.");
    // The button box ends 80 pixels below the field, which leaves the note 5 pixels under it.
    DrawText(note, gl_GetResX() / 2 - TextWidth(note) / 2, f.originY + f.extentY + 85.0f);
  }

  if (f.gameOver) {
    gl_SetColor(0xFFFFFF, 255);
    // Texts are centred on this: on a screen 800 wide, a text of 100 pixels starts at 400 - 50 =
    // 350.
    const int half = gl_GetResX() / 2;
    if (f.won) {
      const char* win = Tr("You win.");
      DrawText(win, half - TextWidth(win) / 2, 20);
    } else {
      const char* lose = Tr("You lose. Try again please.");
      DrawText(lose, half - TextWidth(lose) / 2, 10);
    }
  }
}

}  // namespace sparkfuse
