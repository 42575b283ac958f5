// SPDX-License-Identifier: GPL-3.0-or-later
// The program frame: the engine opened by name, the window, the 10 ms update, the
// screen dispatch, the logo, and the score table kept safe at the end.
#include "loco_z47/frame.h"

#include <string>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "common/random.h"
#include "core/message.h"
#include "loco_z47/scores_file.h"
#include "zengl/zengl.h"

namespace loco_z47 {

namespace {

constexpr std::uint32_t kTextureFlags = 0x2112;
constexpr std::uint8_t kKeySpace = 0x39, kKeyEnter = 0x1C, kKeyEscape = 0x01;

// Made afresh by every run: tests run the program several times in one process.
std::unique_ptr<TProgram> state = std::make_unique<TProgram>();

std::uint64_t ClockSeed() {
  return common::ClockSeed();
}

zglPTexture LoadTexture(const char* file) {
  return tex_LoadFromFile(file, ZGL_TEX_NO_COLORKEY, kTextureFlags);
}

void ShowError(const std::string& text) {
  core::ShowMessage(common::i18n::Tr("Error"), text, core::MessageKind::kError);
}

}  // namespace

std::string Translated(const char* source) {
  return common::Utf8ToCp1251(common::i18n::Tr(source));
}

TProgram& State() {
  return *state;
}

void NewPlay() {
  TProgram& p = State();
  p.play = TProgram::TPlay{};
  p.play.game->mineSeed = p.run.mineSeed;
}

namespace {

// `mineSeed` as in TGame: where each game's mines draw a fresh seed from, or none.
int Run(std::uint64_t seed, std::uint64_t (*mineSeed)()) {
  // The desktop's language, before the first message or picture.
  common::i18n::Init("loco_z47", common::i18n::LocaleFolders());
  if (!LoadZenGL("ZenGL.dll")) return 1;

  state = std::make_unique<TProgram>();
  state->run.rng.Seed(seed);
  state->run.mineSeed = mineSeed;
  NewPlay();

  timer_Add(UpdateTick, 10);
  zgl_Reg(ZGL_EVENT_DRAW, reinterpret_cast<void*>(&OnDraw));
  zgl_Reg(ZGL_EVENT_EXIT, reinterpret_cast<void*>(&OnExit));
  zgl_Reg(ZGL_EVENT_LOAD, reinterpret_cast<void*>(&OnLoad));
  zgl_Reg(ZGL_EVENT_ACTIVATE, reinterpret_cast<void*>(&OnActivate));
  zgl_Enable(ZGL_CLIP_INVISIBLE);
  scr_SetOptions(640, 480, 32, 0, false, false);
  wnd_ShowCursor(true);
  // The game pauses itself when the focus goes (OnActivate); the engine must not also
  // stop the update, or the pause would never be seen.
  zgl_Disable(ZGL_APP_AUTOPAUSE);
  zgl_Init(0, 0);
  return State().run.failed ? 1 : 0;
}

}  // namespace

int GameMain() {
  return Run(ClockSeed(), ClockSeed);
}

int RunLoco(std::uint64_t seed) {
  return Run(seed, nullptr);
}

void OnLoad() {
  State().play.game->gameState = GameState::Logo;
  LoadResources();
}

void LoadResources() {
  TProgram& p = State();
  TResources& r = p.run.res;
  r.logo = LoadTexture("data/logo.png");
  r.bricks = LoadTexture("data/bricks.png");
  r.path = LoadTexture("data/path.png");
  r.land = LoadTexture("data/land1.png");
  r.train = LoadTexture("data/train.png");
  r.button = LoadTexture("data/button.png");
  r.buttonSmall = LoadTexture("data/button_small.png");
  r.head = LoadTexture("data/head.png");
  r.coach = LoadTexture("data/coach.png");
  r.pathCorner = LoadTexture("data/path_corner.png");
  r.gameLogo = LoadTexture("data/game_logo.png");
  r.bonus = LoadTexture("data/bonus.png");
  r.explosion = LoadTexture("data/explosion.png");
  tex_SetFrameSize(r.bricks, 24, 24);
  tex_SetFrameSize(r.path, 24, 24);
  tex_SetFrameSize(r.land, 24, 24);
  tex_SetFrameSize(r.button, 100, 100);
  tex_SetFrameSize(r.buttonSmall, 40, 40);

  r.font = font_LoadFromFile("data\\font\\font.zfi");
  r.font->pages[0] = LoadTexture("data\\font\\font.png");

  wnd_SetCaption(Translated("Loco Z47").c_str());
  p.screen.logoTimer = 255;
  p.play.game->camera.zoomX = 1;
  p.play.game->camera.zoomY = 1;
  p.play.camera = {p.play.game->camera.x, p.play.game->camera.y, p.play.game->camera.angle, 1, 1};
  cam2d_Set(&p.play.camera);

  SetUpMenu();
  std::string error;
  if (!LoadScores(p.run.topLines, &error)) {
    // Nothing may run on a table that was not read: an exit would write the defaults
    // over the player's file.
    ShowError(common::i18n::Tr("Input/output error: the score table cannot be read.\n") + error);
    p.run.failed = true;
    zgl_Exit();
    return;
  }
  p.run.scoresLoaded = true;
  SetUpCredits();

  snd_Init();
  r.music = snd_LoadFromFile("data\\music.ogg", 8);
  snd_Play(r.music, true, 0, 0, 0);
}

namespace {

void PlayTick() {
  TProgram& p = State();
  TTickInput in;
  in.pointerX = p.screen.pointerX;
  in.pointerY = p.screen.pointerY;
  in.leftDown = mouse_Down(ZGL_M_BLEFT);
  in.leftUp = mouse_Up(ZGL_M_BLEFT);
  in.rightClick = mouse_Click(ZGL_M_BRIGHT);
  in.leftDoubleClick = mouse_DblClick(ZGL_M_BLEFT);
  in.escapePressed = key_Press(kKeyEscape);
  const TTickEvents events = GameTick(*p.play.game, in, p.run.rng);
  if (events.paused) GamePaused();
  if (events.ended) GameEnded();
}

// What each screen does in an update and in a frame, in GameState order.
struct TScreenCalls {
  void (*tick)();
  void (*draw)();
};
constexpr TScreenCalls kScreenCalls[] = {
    {PlayTick, DrawGame},  // GameState::Play
    {MenuTick, DrawMenu},  // GameState::Menu
    {LogoTick, DrawLogo},  // GameState::Logo
};

const TScreenCalls& Shown() {
  return kScreenCalls[static_cast<std::size_t>(State().play.game->gameState)];
}

}  // namespace

void UpdateTick() {
  TProgram& p = State();
  p.screen.pointerX = static_cast<float>(mouse_X());
  p.screen.pointerY = static_cast<float>(mouse_Y());
  Shown().tick();
  key_ClearState();
  mouse_ClearState();
}

void OnDraw() {
  TProgram& p = State();
  const TCamera& c = p.play.game->camera;
  p.play.camera = {c.x, c.y, c.angle, c.zoomX, c.zoomY};
  batch2d_Begin();
  Shown().draw();
  batch2d_End();
}

void OnExit() {
  TProgram& p = State();
  if (!p.run.scoresLoaded) return;
  // Letters typed since the last update belong to the name as well.
  for (TTopLine& line : p.run.topLines)
    if (line.editing) line.name = key_EndReadText();
  std::string error;
  if (!SaveScores(p.run.topLines, &error)) {
    ShowError(common::i18n::Tr("Input/output error: the score table cannot be saved.\n") + error);
    p.run.failed = true;
  }
}

void OnActivate(bool active) {
  TProgram& p = State();
  if (!active && p.play.game->gameState == GameState::Play) {
    PauseGame(*p.play.game);
    GamePaused();
  }
}

void LogoTick() {
  TProgram& p = State();
  p.screen.logoTimer -= 1;
  if (p.screen.logoTimer <= 0 || key_Press(kKeySpace) || key_Press(kKeyEnter) ||
      key_Press(kKeyEscape) || mouse_Up(ZGL_M_BLEFT))
    p.play.game->gameState = GameState::Menu;
}

void DrawLogo() {
  ssprite2d_Draw(State().run.res.logo, 120, 40, 400, 400, 0, 255, ZGL_FX_BLEND);
}

}  // namespace loco_z47
