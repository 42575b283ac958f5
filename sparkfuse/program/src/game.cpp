// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/game.h"

#include <cstdio>
#include <string>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "common/random.h"
#include "core/message.h"
#include "sparkfuse/analysis.h"

// The archive password is a build setting (SPARKFUSE_PACK_PASSWORD), never written in
// the program's code; the archive itself is packed by the build.
#ifndef SPARKFUSE_PACK_PASSWORD
#error "SPARKFUSE_PACK_PASSWORD must be defined by the build"
#endif

namespace sparkfuse {
namespace {

// Holds the one GameState and supplies the procedures the engine calls. RunSparkfuse creates the
// state, registers the procedures and enters the loop; InitProc prepares the font, and LoadProc
// the other resources, the player's files, the menu and the field. After that UpdateProc advances
// either the menu or the field, and DrawProc draws whichever is current. A failed load sets
// run.failed, which makes the later procedures return early and the program end with code 1.
std::unique_ptr<GameState> state;
std::vector<std::string>* drawnTexts = nullptr;

// Murga has no message call; the platform's message box stands in for the system's.
void Fail(const std::string& text) {
  // Set before the message and the stop, so a procedure that still gets called returns without
  // using what was not loaded.
  State().run.failed = true;
  core::ShowMessage(common::i18n::Tr("Error"), text, core::MessageKind::kError);
  murga_Stop();
}

// tex_Load tells the player itself what went wrong; the game only ends.
bool LoadTexture(std::string_view name, TTexture& texture, int flag) {
  if (tex_Load(kTexturePack, name, texture, flag)) return true;
  State().run.failed = true;
  murga_Stop();
  return false;
}

// Adding 1 keeps both values above zero, so a line has some width and does not stand still. A draw
// of 58 gives a speed of 0.59 pixels a step.
void NewLooks(BackLine& line, common::Rng& rng) {
  line.thickness = static_cast<std::uint8_t>(rng.Below(5) + 1);
  line.speed = static_cast<float>(rng.Below(59) + 1) * 0.01f;
}

}  // namespace

GameState& State() {
  return *state;
}

int GameMain() {
  return RunSparkfuse(common::ClockSeed());
}

int RunSparkfuse(std::uint64_t seed) {
  // The desktop's language, before the first message or text.
  common::i18n::Init("sparkfuse", common::i18n::LocaleFolders());
  // The previous run's state is destroyed here, so references taken from State() before this point
  // are no longer valid.
  state = std::make_unique<GameState>(seed);
  murga_SetName(common::i18n::Tr(kCaption));
  murga_SetTimer(30);
  murga_RegProc(0, InitProc);
  murga_RegProc(1, LoadProc);
  murga_RegProc(2, UpdateProc);
  murga_RegProc(3, DrawProc);
  murga_RegProc(4, ExitProc);
  tex_Params(1, 0);
  int rc = murga_Run(800, 600, 32, 75, 0, 0, 0, 1);
  // A failed load overrides the loop's own return code.
  return State().run.failed ? 1 : rc;
}

void InitProc() {
  GameState& g = State();
  pack_SetPassword(SPARKFUSE_PACK_PASSWORD);
  // The font comes before everything else because the loading text below already needs its texture
  // and glyphs.
  if (!LoadTexture("font.bmp", g.run.tex.font, 0)) return;
  std::string why;
  if (LoadFont(g.run.font, kFontFile, &why) != FontLoad::kOk) {
    Fail(common::i18n::Fill(common::i18n::Tr("Cannot use the font file \"%1\": %2."),
                            {kFontFile, why}));
    return;
  }
  // LoadFont keeps whatever texture the font had, so the handle is put in once the glyphs are
  // known to be usable.
  SetFontTexture(g.run.font, g.run.tex.font);
  gl_SetOrtho();
  gl_ClearScreen(1, 0, 0);
  gl_SetBlend(1);
  // In the engine's colour as it stands: nothing has set one yet.
  DrawText(common::i18n::Tr("Loading... Please wait."), 10, 10);
}

void LoadProc() {
  GameState& g = State();
  // InitProc may already have failed, and its stop request does not replace this check.
  if (g.run.failed) return;
  // When this is false the handles stay zero and PlaySound does nothing.
  g.run.soundOn = snd_Init();
  if (g.run.soundOn) {
    for (std::size_t i = 0; i < kSoundFiles.size(); ++i) {
      g.run.sounds[i] = snd_Load(nullptr, kSoundFiles[i]);
      // A sound that cannot be read stays silent; the game does not need it to be played.
      if (!g.run.sounds[i])
        std::fprintf(stderr, "sparkfuse: the sound \"%s\" cannot be loaded; it stays silent\n",
                     kSoundFiles[i]);
    }
  }
  // Each row pairs a picture in the archive with the handle it fills, so another texture needs
  // only a member in Textures and a row here.
  const struct {
    const char* name;
    TTexture* texture;
    int flag;
  } pictures[] = {
      {"cells_open.png", &g.run.tex.cellsOpen, 1},
      {"cells_close.png", &g.run.tex.cellsClose, 1},
      {"flag.png", &g.run.tex.flag, 1},
      {"bg.png", &g.run.tex.bg, 1},
      {"timer.png", &g.run.tex.timer, 0},
      {"C4.png", &g.run.tex.c4, 0},
      {"boom.tga", &g.run.tex.boom, 0},
      {"logo.png", &g.run.tex.logo, 0},
  };
  // The first failure ends the loading; LoadTexture has already set the flag and stopped the loop.
  for (const auto& p : pictures)
    if (!LoadTexture(p.name, *p.texture, p.flag)) return;

  for (BackLine& line : g.run.lines) InitLine(line);

  // The surroundings are filled in before CreateField receives them. The width function looks up
  // State() when called, so it measures with the current font and in the program's spacing.
  g.run.env.text.width = [](std::string_view s) { return TextWidth(s); };
  g.run.env.text.height = FontHeight(g.run.font);
  g.run.env.resX = static_cast<std::uint16_t>(gl_GetResX());
  g.run.env.resY = static_cast<std::uint16_t>(gl_GetResY());
  g.run.settings = ReadSettings(kSettingsFile);
  g.run.stats = ReadStatistics(kStatisticsFile);
  MenuInit();
  CreateField(g.play.field, g.run.env);
  g.play.field.bestTimes = ReadBestTimes(kBestTimesFile);
}

void UpdateProc() {
  GameState& g = State();
  if (g.run.failed) return;
  TPoint mouse;
  inp_GetMousePos(mouse);
  // The last position starts at -1, -1, so the first step normally counts as a move. This must
  // precede the update below, as ReadFieldInput passes the result on.
  g.run.mouseMoved = mouse.x != g.run.lastMouseX || mouse.y != g.run.lastMouseY;
  g.run.lastMouseX = mouse.x;
  g.run.lastMouseY = mouse.y;
  if (g.screen.inMenu) {
    MenuUpdate();
  } else {
    // The copy has to be taken before UpdateField, or the clicks would be judged on a board they
    // had already changed.
    if (Analysing()) BeforeFieldStep(g.play.field);
    // The output is reused between steps; without clearing, the last step's sounds and finished
    // games would be carried out again.
    g.play.out.Clear();
    UpdateField(g.play.field, ReadFieldInput(), g.run.env, g.play.out);
    if (Analysing()) ReportStep(g.play.field, g.play.out);
    CarryOut(g.play.out);
  }
  // The lines move behind both the menu and the field, so they are updated in either case.
  for (BackLine& line : g.run.lines) UpdateLine(line);
}

void DrawProc() {
  GameState& g = State();
  if (g.run.failed) return;
  gl_SetOrtho();
  gl_SetColor(0xFFFFFF, 255);
  // The background covers the whole screen and so must come before the lines and the page.
  gl_TexEnable(g.run.tex.bg);
  gl_RenderTex(0, 0, static_cast<float>(gl_GetResX()), static_cast<float>(gl_GetResY()), 0);
  gl_TexDisable();
  for (const BackLine& line : g.run.lines) DrawLine(line);
  if (g.screen.inMenu)
    MenuDraw();
  else
    DrawField();
}

void ExitProc() {}

void PlaySound(TSound handle) {
  if (State().run.soundOn) snd_Play(handle);
}

void PlaySound(SoundId id) {
  PlaySound(State().run.sounds[static_cast<std::size_t>(id)]);
}

void StartField(int mode) {
  GameState& g = State();
  g.screen.inMenu = false;
  // Read now because the whole PlayState is replaced below. The cursor carries over only if a menu
  // button is highlighted, that is, when the menu was last worked by keyboard.
  const bool cursorShown = g.play.field.cursorShown;
  // A game left running in the menu counts when another one replaces it.
  FieldOutput left;
  if (GameInProgress(g.play.field)) left.finished.push_back(ResultOf(g.play.field));
  // ReportStep prints the board of the game that ended, so the old field is copied before it is
  // replaced.
  const TMinesField leftField = g.play.field;
  g.play = PlayState{};
  // The new field has to hold the setting before NewField is called with it.
  g.play.field.noGuess = g.run.settings.noGuess;
  g.play.field.cursorShown = cursorShown && g.screen.highlight >= 0;
  NewField(g.play.field, mode, g.run.env, g.play.out);
  // The old game is reported and counted before the new game's output is carried out, so its
  // ending precedes anything of the new one.
  if (!left.finished.empty()) {
    if (Analysing()) ReportStep(leftField, left);
    CarryOut(left);
  }
  CarryOut(g.play.out);
}

std::string FixedText(double value, int decimals) {
  char text[32];
  // A result longer than 31 characters is cut to fit the buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ShownNumber(double value, int decimals) {
  std::string text = FixedText(value, decimals);
  const std::string mark = common::i18n::TrC("decimal mark", ".");
  // With a comma as the mark, 3.14 becomes 3,14; a number with no decimals has no dot and stays as
  // it is.
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, mark);
  return text;
}

void RecordDrawnTexts(std::vector<std::string>* texts) {
  drawnTexts = texts;
}

std::uint16_t TextWidth(std::string_view text) {
  // Converted exactly as in DrawText, since the glyphs are chosen by single bytes; measuring the
  // UTF-8 bytes would count a Cyrillic letter twice.
  return TextWidth(State().run.font, common::Utf8ToCp1251(text), kTextSpacing);
}

void DrawText(std::string_view text, float x, float y) {
  // Recorded before the conversion, so the recorder receives the caller's UTF-8.
  if (drawnTexts) drawnTexts->emplace_back(text);
  DrawText(State().run.font, common::Utf8ToCp1251(text), kTextSpacing, x, y);
}

void DrawText(const BitmapFont& font, std::string_view text, std::int8_t spacing, float x,
              float y) {
  gl_TexEnable(font.texture);
  LayoutText(font, text, spacing, x, y, [&](const GlyphQuad& q) {
    const Glyph& g = *q.glyph;
    // The corners run clockwise on screen from the top left, each with its matching texture
    // corner. A centre of 20 and a half width of 4 span 16 to 24.
    const TTexVertex corners[4] = {
        {q.cx - q.halfW, q.cy - q.halfH, g.texLeft, g.texTop},
        {q.cx + q.halfW, q.cy - q.halfH, g.texRight, g.texTop},
        {q.cx + q.halfW, q.cy + q.halfH, g.texRight, g.texBottom},
        {q.cx - q.halfW, q.cy + q.halfH, g.texLeft, g.texBottom},
    };
    gl_RenderQuad(corners);
  });
  gl_TexDisable();
}

void InitLine(BackLine& line) {
  common::Rng& rng = State().run.rng;
  // Random places and directions spread the lines over the screen from the first frame.
  line.x = static_cast<float>(rng.Below(gl_GetResX()));
  line.leftward = rng.Below(2) == 1;
  NewLooks(line, rng);
}

void UpdateLine(BackLine& line) {
  common::Rng& rng = State().run.rng;
  if (line.leftward) {
    line.x -= line.speed;
    if (line.x < -line.thickness) {
      line.leftward = false;
      NewLooks(line, rng);
    }
  } else {
    line.x += line.speed;
    if (line.x > gl_GetResX()) {
      line.leftward = true;
      NewLooks(line, rng);
    }
  }
}

void DrawLine(const BackLine& line) {
  gl_TexDisable();
  // An alpha of 15 out of 255 leaves only a faint dark stripe over the background.
  gl_SetColor(0x000000, 15);
  gl_RenderLine(line.x, 0, line.x, static_cast<float>(gl_GetResY()), line.thickness);
}

}  // namespace sparkfuse
