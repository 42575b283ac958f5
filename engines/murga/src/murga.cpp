// SPDX-License-Identifier: GPL-3.0-or-later
#include "murga/murga.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "common/paths.h"
#include "core/core.h"
#include "murga/archive.h"

namespace {

// Carries out the engine's calls through the core library: a timer runs the game's step procedure,
// each frame runs its drawing procedure, and textures, drawing, input and sound are handed on in
// core's terms. One shared Engine, reached through E(), holds the state; murga_Run resets the part
// that belongs to a run and gives core the callbacks. Step turns the mouse events since the last
// step into the arrays that inp_MouseUp and inp_MousePress consult. Drawing combines the texture
// and colour set last with the geometry passed in. tex_Load needs an open window, so it fails
// before murga_Run has opened one.
struct Engine {
  std::string caption;  // code page 1251
  int step_ms = 30;
  // By index: 0 draws the loading screen, 1 loads the resources, 2 is the step, 3 draws a frame, 4
  // runs at shutdown.
  std::array<TMurgaProc, 5> procs{};
  // Read when a texture is loaded, so changing it does not touch textures already made.
  bool smoothing = true;
  std::string password;
  // Drawing with a texture enabled that failed to load (id 0) must draw nothing, not
  // an untextured box: so "enabled" is kept apart from the id.
  bool textured = false;
  TTexture texture = 0;
  // Made in the first murga_Run and kept for later runs.
  core::ConsumerId input = 0;
  core::TimerId step_timer = 0;
  bool load_failure_shown = false;
  // Mouse buttons 1..3 as this step reports them. A button that went down and came up
  // again between two steps (a quick click, a touchpad tap) would otherwise never be
  // seen held, and a game that asks "held now?" before it accepts the release would
  // lose the click: such a button counts as held in its step and released in the next.
  std::array<bool, 3> released{};
  std::array<bool, 3> quick_held{};
  std::array<bool, 3> release_due{};
};

Engine& E() {
  static Engine engine;
  return engine;
}

// A procedure that was never registered is skipped. The index is not checked, so callers must pass
// 0 to 4.
void Call(int index) {
  if (auto proc = E().procs[static_cast<std::size_t>(index)]) proc();
}

core::MouseButton ButtonOf(int button, bool* known) {
  *known = button >= 1 && button <= 3;
  // Button 2 is the right one and 3 the middle one, the reverse of SDL's numbering. Any other
  // number yields kLeft, so the caller has to look at `known` before using the result.
  switch (button) {
    case 2:
      return core::MouseButton::kRight;
    case 3:
      return core::MouseButton::kMiddle;
    default:
      return core::MouseButton::kLeft;
  }
}

// True when, in this step's events, button `b` went down and came up again after it.
bool PressedAndReleased(const std::vector<core::InputEvent>& events, core::MouseButton b) {
  // Order matters: a button held since an earlier step that gives "up, down" is not a quick click,
  // while "down, up" is.
  bool down = false;
  for (const core::InputEvent& ev : events) {
    if (ev.button != b) continue;
    if (ev.type == core::InputEventType::kButtonDown) down = true;
    if (ev.type == core::InputEventType::kButtonUp && down) return true;
  }
  return false;
}

void Step() {
  auto& e = E();
  core::InputTick(e.input);
  const core::InputEdges& edges = core::Edges(e.input);
  const std::vector<core::InputEvent>& events = core::Events(e.input);
  for (int i = 0; i < 3; ++i) {
    bool known = false;
    const core::MouseButton b = ButtonOf(i + 1, &known);
    const bool quick = PressedAndReleased(events, b) && !core::MouseHeld(b);
    // release_due still holds the previous step's value here, so it must be read before it is
    // overwritten below. A quick click in step 10 gives quick_held in step 10 with its own release
    // held back; step 11 then gives released and clears quick_held.
    e.released[i] = e.release_due[i] || (edges.Released(b) && !quick);
    e.quick_held[i] = quick;
    e.release_due[i] = quick;
  }
  // Runs last, so the game's step sees this step's button state.
  Call(2);
}

core::Color Tint() {
  return core::CurrentColor();
}

// The rectangle (x, y, w, h) turned about its centre, as four corners.
void TurnedCorners(float x, float y, float w, float h, float angle, core::Vertex (&v)[4]) {
  // Each corner's offset from the centre is rotated and added back. A 40 x 20 box at (0, 0) has
  // its centre at (20, 10); turned by 90 degrees, its first corner, offset (-20, -10), lands at
  // (30, -10). Texture coordinates stay 0, as these corners are drawn untextured.
  const float cx = x + w / 2, cy = y + h / 2;
  const float rad = angle * 3.14159265358979f / 180;
  const float c = std::cos(rad), s = std::sin(rad);
  const float dx[4] = {-w / 2, w / 2, w / 2, -w / 2};
  const float dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
  for (int i = 0; i < 4; ++i)
    v[i] = {cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, 0, 0, Tint()};
}

void FillTurned(float x, float y, float w, float h, float angle) {
  if (angle == 0) {
    core::FillRect(x, y, w, h, Tint());
    return;
  }
  core::Vertex v[4];
  TurnedCorners(x, y, w, h, angle, v);
  core::DrawQuad(0, v);
}

// One box per run is enough to tell the player; everything goes to the log.
bool ReportLoadFailure(std::string_view archive, std::string_view name, const std::string& why,
                       const std::string& box_text) {
  std::fprintf(stderr, "murga: cannot load the picture \"%s\" from \"%s\": %s\n",
               common::Cp1251ToUtf8(name).c_str(), common::Cp1251ToUtf8(archive).c_str(),
               why.c_str());
  if (!E().load_failure_shown) {
    E().load_failure_shown = true;
    core::ShowMessage(common::i18n::Tr("Error"), box_text, core::MessageKind::kError);
  }
  // The result is false in every case, so tex_Load can return the report directly.
  return false;
}

// A missing or broken file is the installation's fault: the player is told which file
// and what helps, in one line that fits the box; the library's wording is for the log.
bool ReportBadFile(std::string_view archive, std::string_view name, const std::string& why,
                   bool missing) {
  return ReportLoadFailure(
      archive, name, why,
      common::i18n::Fill(
          common::i18n::Tr(missing
                               ? "Cannot load \"%1\": %2 is missing; please reinstall the game."
                               : "Cannot load \"%1\": %2 is damaged; please reinstall the game."),
          {common::Cp1251ToUtf8(name), common::Cp1251ToUtf8(archive)}));
}

// `why` is also the key for its translation, so it must be a fixed phrase without names or numbers
// in it. The log gets it untranslated.
bool ReportLoadFailure(std::string_view archive, std::string_view name, const std::string& why) {
  // The reason is one of this file's own, told in the player's language in the box.
  return ReportLoadFailure(
      archive, name, why,
      common::i18n::Fill(
          common::i18n::Tr("Cannot load the picture \"%1\" from \"%2\": %3."),
          {common::Cp1251ToUtf8(name), common::Cp1251ToUtf8(archive), common::i18n::Tr(why)}));
}

// Gives the picture type for SDL_image: "boom.tga" becomes "TGA", and a name without a dot gives
// an empty type. The type matters for TGA, which has no signature to be recognised by.
std::string TypeOf(std::string_view name) {
  auto dot = name.rfind('.');
  std::string ext(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1));
  // Letters above 127 in code page 1251 may be negative as char, which toupper does not accept;
  // hence the cast.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Engine

void murga_SetName(std::string_view caption) {
  // Kept as well as shown, because murga_Run sets the caption again from it.
  E().caption = std::string(caption);
  core::SetCaption(common::Cp1251ToUtf8(caption));
}

void murga_SetTimer(int ms) {
  auto& e = E();
  e.step_ms = std::max(1, ms);
  // Without a running timer the value is only stored, and murga_Run uses it when it adds the
  // timer.
  if (e.step_timer) core::SetTimerInterval(e.step_timer, e.step_ms);
}

void murga_RegProc(int index, TMurgaProc proc) {
  if (index >= 0 && index < static_cast<int>(E().procs.size()))
    E().procs[static_cast<std::size_t>(index)] = proc;
}

int murga_Run(int width, int height, int /*bits*/, int frequency, int fullscreen, int /*antialias*/,
              int /*stencil*/, int vsync) {
  auto& e = E();
  core::SetScreenOptions(
      {.width = width, .height = height, .fullscreen = fullscreen != 0, .vsync = vsync != 0});
  core::SetCaption(common::Cp1251ToUtf8(e.caption));
  core::SetFrameCap(frequency > 0 ? frequency : 60);
  if (!e.input) e.input = core::CreateInputConsumer();
  e.textured = false;
  e.texture = 0;
  e.load_failure_shown = false;
  e.released = e.quick_held = e.release_due = {};
  // The step timer is added only after procedure 1 returns, so the game's first step finds its
  // resources loaded.
  int rc = core::Run({
      .init =
          [] {
            Call(0);
            // The loading screen must be on the display while the resources load.
            core::Present();
            Call(1);
            E().step_timer = core::AddTimer(Step, E().step_ms);
          },
      .frame = [] { Call(3); },
      .shutdown = [] { Call(4); },
  });
  // With the id cleared, murga_SetTimer between runs only stores the interval.
  e.step_timer = 0;
  e.textured = false;
  e.texture = 0;
  return rc;
}

void murga_Stop() {
  core::Quit();
}

std::uint16_t murga_GetTimer() {
  // This is the length of a step as set, not a running clock.
  return static_cast<std::uint16_t>(E().step_ms);
}

// ---------------------------------------------------------------------------------------
// Textures

void tex_Params(int a, int /*b*/) {
  E().smoothing = a != 0;
}

void pack_SetPassword(std::string_view password) {
  E().password = std::string(password);
}

bool tex_Load(std::string_view archive, std::string_view name, TTexture& texture, int flag) {
  // Cleared first, so each failing return leaves 0, which draws nothing when enabled.
  texture = 0;
  auto read = murga::ReadArchiveEntry(common::ResolveRead(archive), name, E().password);
  if (read.error != murga::ArchiveError::kNone)
    return ReportBadFile(archive, name, read.message,
                         read.error == murga::ArchiveError::kNoArchive);
  if (!core::IsOpen()) return ReportLoadFailure(archive, name, "the window is not open yet");
  // The stream reads directly from read.data, so that string must live until the picture is
  // decoded. The 1 in the next call makes SDL_image close the stream, whether or not decoding
  // works.
  SDL_RWops* rw = SDL_RWFromConstMem(read.data.data(), static_cast<int>(read.data.size()));
  SDL_Surface* picture = rw ? IMG_LoadTyped_RW(rw, 1, TypeOf(name).c_str()) : nullptr;
  if (!picture)
    return ReportBadFile(
        archive, name, std::string("the picture does not decode (") + IMG_GetError() + ")", false);
  core::TextureOptions options;
  // Smoothing takes both: flag 1 for this texture and a nonzero first argument in the last
  // tex_Params call.
  options.smooth = flag == 1 && E().smoothing;
  texture = core::CreateTexture(picture, options);
  SDL_FreeSurface(picture);
  if (!texture) return ReportLoadFailure(archive, name, "no texture could be made of it");
  return true;
}

TTexSize tex_GetSize(TTexture texture) {
  return {core::TextureWidth(texture), core::TextureHeight(texture)};
}

// ---------------------------------------------------------------------------------------
// Drawing

void gl_SetOrtho() {
  core::SetCamera({});
}

void gl_ClearScreen(int color, int /*depth*/, int /*stencil*/) {
  if (color) core::Clear();
}

void gl_SetBlend(int mode) {
  // Any other mode leaves the blending as it was.
  if (mode == 1) core::SetBlend(core::Blend::kAlpha);
  if (mode == 2) core::SetBlend(core::Blend::kAdd);
}

void gl_SetColor(std::uint32_t color, std::uint8_t alpha) {
  core::SetColor(core::Color::Rgb(color, alpha));
}

void gl_TexEnable(TTexture texture) {
  E().textured = true;
  E().texture = texture;
}

void gl_TexDisable() {
  E().textured = false;
  E().texture = 0;
}

void gl_RenderTex(float x, float y, float w, float h, float angle) {
  const auto& e = E();
  if (!e.textured) return FillTurned(x, y, w, h, angle);
  core::DrawSprite(e.texture, x, y, w, h, {.angle = angle, .color = Tint()});
}

void gl_RenderSprite(float x, float y, float w, float h, int columns, int rows, int frame,
                     float angle) {
  // Frames count from 0, so a sheet of 4 columns and 2 rows has frames 0 to 7. Anything outside
  // draws nothing, even with texturing off.
  if (columns < 1 || rows < 1 || frame < 0 || frame >= columns * rows) return;
  const auto& e = E();
  if (!e.textured) return FillTurned(x, y, w, h, angle);
  // The grid is kept with the texture, so it is set again only when this call's layout differs
  // from the last.
  if (core::FrameColumns(e.texture) != columns || core::FrameRows(e.texture) != rows)
    core::SetFrameGrid(e.texture, columns, rows);
  core::DrawSprite(e.texture, x, y, w, h, {.frame = frame, .angle = angle, .color = Tint()});
}

int gl_GetResX() {
  return core::GetScreenOptions().width;
}

int gl_GetResY() {
  return core::GetScreenOptions().height;
}

void gl_RenderQuad(const TTexVertex (&corners)[4]) {
  const auto& e = E();
  // To DrawQuad an id of 0 means a plain quad, so an enabled texture that does not exist has to be
  // stopped here.
  if (e.textured && !core::TextureExists(e.texture)) return;
  core::Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {corners[i].x, corners[i].y, corners[i].u, corners[i].v, Tint()};
  core::DrawQuad(e.textured ? e.texture : 0, v);
}

void gl_RenderLine(float x1, float y1, float x2, float y2, float width) {
  core::DrawLine(x1, y1, x2, y2, Tint(), width);
}

void gl_RenderRect(float x1, float y1, float x2, float y2) {
  // The corners may come in any order: (30, 40) and (10, 20) give a 20 x 20 rectangle at (10, 20).
  core::FillRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1), Tint());
}

// ---------------------------------------------------------------------------------------
// Input

void inp_GetMousePos(TPoint& point) {
  // Rounding down rather than towards zero keeps -0.5 at -1, so a point just outside the edge is
  // not taken for pixel 0.
  point.x = static_cast<int>(std::floor(core::MouseX()));
  point.y = static_cast<int>(std::floor(core::MouseY()));
}

bool inp_MouseUp(int button) {
  bool known = false;
  ButtonOf(button, &known);
  // `known` is tested first because it also guards the index: only buttons 1 to 3 have a slot.
  return known && E().released[static_cast<std::size_t>(button - 1)];
}

bool inp_MousePress(int button) {
  bool known = false;
  auto b = ButtonOf(button, &known);
  return known && (core::MouseHeld(b) || E().quick_held[static_cast<std::size_t>(button - 1)]);
}

bool inp_KeyUp(int key) {
  // Uses the input consumer that Step ticks, so key releases follow the same steps as the mouse
  // buttons.
  return core::Edges(E().input).KeyReleasedVk(key);
}

// ---------------------------------------------------------------------------------------
// Sound

bool snd_Init() {
  std::string error;
  if (core::AudioInit(&error)) return true;
  std::fprintf(stderr, "murga: no sound: %s\n", error.c_str());
  return false;
}

TSound snd_Load(const char* archive, std::string_view file) {
  // A null or empty archive means a loose file. Any other is refused with 0, which snd_Play
  // ignores and snd_isPlay answers with false.
  if (archive && *archive) {
    std::fprintf(stderr, "murga: sounds are not read from archives (\"%s\" in \"%s\")\n",
                 common::Cp1251ToUtf8(file).c_str(), common::Cp1251ToUtf8(archive).c_str());
    return 0;
  }
  return core::LoadSound(file);
}

void snd_Play(TSound sound) {
  if (sound) core::PlaySound(sound);
}

void snd_StopAll() {
  core::StopAllSounds();
}

bool snd_isPlay(TSound sound) {
  return sound && core::SoundPlaying(sound);
}
