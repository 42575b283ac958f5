// SPDX-License-Identifier: GPL-3.0-or-later
// libzetra.so: the ZETRA calls of the games, translated to the platform core.
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "common/cp1251.h"
#include "common/ini.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "core/core.h"
#include "zetra/zetra_api.h"

// Carries out the exported ZETRA calls through the platform core. State lives in one Engine object
// reached through E(), which also owns the texture, font, camera and timer records handed to the
// game. ZE_Init passes the registered procedures to core::Run, while each timer advances the
// shared input consumer before it calls the game, so that edge queries such as Key_Press answer
// for that tick. Drawing calls set the camera first and skip records whose id is 0. The assertions
// at the end tie the exports to the types the loader casts to.
#define ZE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// ---------------------------------------------------------------------------------------
// Engine state

struct Engine {
  // Indexed by the kind given to ZE_RegProcedure; a null entry is skipped when its moment comes.
  std::array<ZE_Procedure, 3> procedures{};
  // Mask path waiting for the next texture or font page; PictureOptions takes it and leaves this
  // empty.
  std::string pending_mask;
  // Keyed by the record's own address, so Tex_Free can look a pointer up without reading through
  // it.
  std::unordered_map<ZE_Texture*, std::unique_ptr<ZE_Texture>> textures;
  // The game keeps pointers to these records. A deque's emplace_back leaves existing elements
  // where they are; a vector could move them and leave the game with dangling pointers.
  std::deque<ZE_Font> fonts;
  std::deque<ZE_Camera> cameras;
  std::deque<ZE_Timer> timers;
  ZE_Camera own_camera{0, 0, 0, {}};  // current until the game sets one
  // Not null at any time: Cam2D_Set turns null into own_camera, so ApplyCamera may dereference it
  // unchecked.
  ZE_Camera* camera = &own_camera;
  // 0 until Input() creates the consumer.
  core::ConsumerId input = 0;
  // Virtual key code of the latest press a timer tick has seen; it stays until another press
  // replaces it or ZE_Init resets it.
  int last_press = 0;
  // Any negative length is stored as -1.
  int read_limit = -1;
  common::IniDocument ini;
  // Returned texts: a ring, so that a caller may hold a few at once.
  std::array<std::string, 16> texts;
  std::size_t next_text = 0;
};

// Built on first use, so an export works even when it is called before ZE_Init.
Engine& E() {
  static Engine engine;
  return engine;
}

// The returned pointer holds until its slot comes round again: the 17th text overwrites the first.
// The counter only grows, and the remainder picks the slot, so call 16 (counting from 0) lands in
// slot 0.
const char* KeepText(std::string text) {
  auto& e = E();
  auto& slot = e.texts[e.next_text++ % e.texts.size()];
  slot = std::move(text);
  return slot.c_str();
}

// Turns null into an empty view, because building a string_view from a null pointer is undefined.
std::string_view Text(const char* s) {
  return s ? std::string_view(s) : std::string_view();
}

// Created on demand and then shared by the timers and the edge queries. With separate consumers,
// the ticks of one would not serve the queries of the other.
core::ConsumerId Input() {
  auto& e = E();
  if (!e.input) e.input = core::CreateInputConsumer();
  return e.input;
}

const core::InputEdges& Edges() {
  return core::Edges(Input());
}

// Clamps before narrowing; a bare cast would turn 300 into 44 and -5 into 251, where this gives
// 255 and 0.
std::uint8_t Alpha(int32_t alpha) {
  return static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
}

// Bits above the lower 24 of the colour are dropped, since opacity comes from the separate alpha
// argument.
core::Color Rgb(uint32_t colour, int32_t alpha) {
  return core::Color::Rgb(colour & 0xFFFFFF, Alpha(alpha));
}

// The game moves and switches its camera record whenever it likes, and other layers
// set the core's camera for their own drawing: every ZETRA drawing call states its own.
void ApplyCamera() {
  const ZE_Camera& z = *E().camera;
  core::Camera now = core::GetCamera();
  core::Camera want;
  want.x = z.x;
  want.y = z.y;
  want.enabled = z.enabled != 0;
  // Zoom and angle are compared too, because another layer may have left them changed although the
  // position matches. The core is called only when something differs.
  if (now.x != want.x || now.y != want.y || now.enabled != want.enabled || now.zoom_x != 1 ||
      now.zoom_y != 1 || now.angle != 0)
    core::SetCamera(want);
}

// Runs a drawing call with the blending its flags ask for.
template <typename F>
void WithFlags(int32_t flags, F draw) {
  ApplyCamera();
  if (flags & ZE_FX_ADD) {
    // The previous mode is put back after the drawing, so an additive sprite doesn't affect what
    // is drawn next.
    core::Blend old = core::CurrentBlend();
    core::SetBlend(core::Blend::kAdd);
    draw();
    core::SetBlend(old);
  } else {
    draw();
  }
}

// Alpha counts only with ZE_FX_BLEND. Without that flag the sprite is opaque whatever the game
// passes: alpha 0 with flags 0 still draws at 255.
core::SpriteOptions Sprite(int32_t alpha, float angle, int32_t flags) {
  core::SpriteOptions o;
  o.angle = angle;
  o.color = core::Color::Rgb(0xFFFFFF, (flags & ZE_FX_BLEND) ? Alpha(alpha) : 255);
  o.flip_x = flags & ZE_FX_FLIPX;
  o.flip_y = flags & ZE_FX_FLIPY;
  return o;
}

bool Drawable(const ZE_Texture* t) {
  return t && t->id != 0;
}

// ZETRA numbers the buttons 1 left, 0 right, 2 middle.
bool CoreButton(int32_t button, core::MouseButton* out) {
  switch (button) {
    case 0:
      *out = core::MouseButton::kRight;
      return true;
    case 1:
      *out = core::MouseButton::kLeft;
      return true;
    case 2:
      *out = core::MouseButton::kMiddle;
      return true;
    default:
      return false;
  }
}

// An unknown button gives 0 without running the test, so the test doesn't see an unset button
// value.
template <typename F>
ZE_Bool ButtonEdge(int32_t button, F test) {
  core::MouseButton b;
  return CoreButton(button, &b) && test(Edges(), b) ? 1 : 0;
}

// Copies size and grid from the core into the record the game reads, so it has to run after each
// change to either. A 96 x 40 sheet with 32 x 20 frames gives 3 columns and 2 rows, and 96 / 3 and
// 40 / 2 give the frame size back. Counts are at least 1, which keeps the divisions valid for a
// picture that failed to load, and results are clamped to the 16-bit fields.
void Refresh(ZE_Texture* t) {
  t->width = core::TextureWidth(t->id);
  t->height = core::TextureHeight(t->id);
  int columns = std::max(1, core::FrameColumns(t->id));
  int rows = std::max(1, core::FrameRows(t->id));
  t->frames_x = static_cast<uint16_t>(std::min(columns, 0xFFFF));
  t->frames_y = static_cast<uint16_t>(std::min(rows, 0xFFFF));
  t->frame_width = static_cast<uint16_t>(std::clamp(t->width / columns, 0, 0xFFFF));
  t->frame_height = static_cast<uint16_t>(std::clamp(t->height / rows, 0, 0xFFFF));
}

// Has a side effect: it uses up the pending mask, so call it once per picture loaded. A colour key
// of -1 leaves the option unset; other values keep their lower 24 bits.
core::TextureOptions PictureOptions(int32_t colour_key, int32_t flags) {
  core::TextureOptions o;
  if (colour_key != -1) o.colour_key = static_cast<std::uint32_t>(colour_key) & 0xFFFFFF;
  o.mask_path = std::move(E().pending_mask);
  // A moved-from string has an unspecified value, so it is cleared explicitly to keep the mask
  // from reaching a second picture.
  E().pending_mask.clear();
  o.smooth = flags & ZE_TEX_LINEAR;
  return o;
}

void SetScreen(int32_t width, int32_t height, ZE_Bool fullscreen, ZE_Bool vsync) {
  core::ScreenOptions o;
  o.width = width;
  o.height = height;
  o.fullscreen = fullscreen != 0;
  o.vsync = vsync != 0;
  core::SetScreenOptions(o);
}

void RunProcedure(int kind) {
  // The table is read at each call, so a procedure registered or replaced while the engine runs
  // takes effect the next time.
  if (auto p = E().procedures[kind]) p();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Engine and window

ZE_EXPORT void ZE_RegProcedure(int32_t kind, ZE_Procedure procedure) {
  // Other kinds are ignored, which keeps the index inside the three-entry table.
  if (kind >= 0 && kind < 3) E().procedures[kind] = procedure;
}

ZE_EXPORT ZE_Timer* Timer_Create(ZE_Procedure procedure, int32_t interval, ZE_Bool active) {
  auto& t = E().timers.emplace_back();
  t.active = active ? 1 : 0;
  // Zero and negative intervals become 1.
  t.interval = std::max(1, interval);
  t.procedure = procedure;
  // The callback outlives this call, so it captures the record's address, which stays valid
  // because the deque keeps its elements in place.
  ZE_Timer* record = &t;
  // The core timer always runs; the record's flag, which the game may write directly,
  // decides whether a tick happens.
  t.id = static_cast<uint32_t>(core::AddTimer(
      [record] {
        if (!record->active || !record->procedure) return;
        // Must come before the game's procedure, which asks Mouse_Press, Key_Press and the like
        // about this tick. An inactive timer returns above and leaves the input untouched.
        core::InputTick(Input());
        const auto& edges = Edges();
        if (edges.last_pressed != SDL_SCANCODE_UNKNOWN)
          if (int vk = core::VirtualKeyFromScancode(edges.last_pressed)) E().last_press = vk;
        record->procedure();
      },
      t.interval));
  return record;
}

// The two unnamed numbers are accepted for the signature's sake and have no effect.
ZE_EXPORT void ZE_SetScreenOptions(int32_t width, int32_t height, int32_t, int32_t,
                                   ZE_Bool fullscreen, ZE_Bool vsync) {
  SetScreen(width, height, fullscreen, vsync);
}

ZE_EXPORT void ZE_ChangeScreenOptions(int32_t width, int32_t height, int32_t, int32_t,
                                      ZE_Bool fullscreen, ZE_Bool vsync) {
  SetScreen(width, height, fullscreen, vsync);
}

ZE_EXPORT void ZE_SetWndPosition(int32_t x, int32_t y) {
  core::SetWindowPosition(x, y);
}

ZE_EXPORT void ZE_SetWndName(const char* caption) {
  core::SetCaption(common::Cp1251ToUtf8(Text(caption)));
}

ZE_EXPORT void ZE_ShowCursor(ZE_Bool show) {
  core::ShowSystemCursor(show != 0);
}

ZE_EXPORT int32_t ZE_Init(int32_t, int32_t) {
  Input();  // input arriving from the first frame on belongs to the first update
  E().last_press = 0;
  return core::Run({.init = [] { RunProcedure(ZE_PROC_INIT); },
                    .frame = [] { RunProcedure(ZE_PROC_FRAME); },
                    .shutdown = [] { RunProcedure(ZE_PROC_SHUTDOWN); }});
}

ZE_EXPORT void ZE_Quit() {
  core::Quit();
}

// ---------------------------------------------------------------------------------------
// Textures

ZE_EXPORT void Tex_LoadMaskFromFile(const char* file) {
  E().pending_mask = std::string(Text(file));
}

// Returns a record even when loading fails; its id is then 0, which the sprite calls take as
// nothing to draw. The picture uses up any mask set by Tex_LoadMaskFromFile, whether or not it
// loads.
ZE_EXPORT ZE_Texture* Tex_LoadFromFile(const char* file, int32_t colour_key, int32_t flags) {
  auto owned = std::make_unique<ZE_Texture>();
  ZE_Texture* t = owned.get();
  t->flags = flags;
  t->colour_key = colour_key == -1 ? -1 : (colour_key & 0xFFFFFF);
  t->id = core::LoadTexture(Text(file), PictureOptions(colour_key, flags));
  Refresh(t);
  // Moving the unique_ptr hands over ownership but not the object, so t stays valid until
  // Tex_Free.
  E().textures.emplace(t, std::move(owned));
  return t;
}

ZE_EXPORT void Tex_SetFramesSize(ZE_Texture* texture, int32_t frame_width, int32_t frame_height) {
  // Sizes of zero or less leave the existing grid as it is.
  if (!texture || frame_width <= 0 || frame_height <= 0) return;
  core::SetFrameSize(texture->id, frame_width, frame_height);
  Refresh(texture);
}

ZE_EXPORT void Tex_Free(ZE_Texture** texture) {
  if (!texture || !*texture) return;
  auto& all = E().textures;
  // Only a record still in the map is released; any other pointer is merely set to null. The
  // texture goes before the record, because erasing destroys the record that holds its id.
  if (auto it = all.find(*texture); it != all.end()) {
    core::FreeTexture(it->first->id);
    all.erase(it);
  }
  *texture = nullptr;
}

// ---------------------------------------------------------------------------------------
// Drawing

ZE_EXPORT void SSprite_Draw(ZE_Texture* texture, float x, float y, float w, float h, int32_t alpha,
                            float angle, int32_t flags) {
  if (!Drawable(texture)) return;
  WithFlags(flags, [&] { core::DrawSprite(texture->id, x, y, w, h, Sprite(alpha, angle, flags)); });
}

ZE_EXPORT void ASprite_Draw(ZE_Texture* texture, float x, float y, float w, float h, int32_t frame,
                            int32_t alpha, float angle, int32_t flags) {
  if (!Drawable(texture)) return;
  int count = std::max(1, core::FrameColumns(texture->id) * core::FrameRows(texture->id));
  core::SpriteOptions o = Sprite(alpha, angle, flags);
  // The game counts frames from 1 and the core from 0. On a sheet of four, frame 4 becomes 3, and
  // frame 5 wraps to (5 - 1) % 4 = 0. Anything below 1 shows the first frame.
  o.frame = frame < 1 ? 0 : (frame - 1) % count;
  WithFlags(flags, [&] { core::DrawSprite(texture->id, x, y, w, h, o); });
}

ZE_EXPORT void STile_Draw(ZE_Texture* texture, float x, float y, float tile_w, float tile_h,
                          int32_t count_x, int32_t count_y, int32_t alpha, int32_t flags) {
  if (!Drawable(texture) || count_x <= 0 || count_y <= 0) return;
  WithFlags(flags, [&] {
    core::DrawTiled(texture->id, x, y, tile_w, tile_h, count_x, count_y, Sprite(alpha, 0, flags));
  });
}

ZE_EXPORT void Pr2D_Rect(float x, float y, float w, float h, uint32_t colour, int32_t alpha,
                         int32_t flags) {
  ApplyCamera();
  if (flags & ZE_PR2D_FILL)
    core::FillRect(x, y, w, h, Rgb(colour, alpha));
  else
    core::OutlineRect(x, y, w, h, Rgb(colour, alpha));
}

ZE_EXPORT void Pr2D_Line(float x1, float y1, float x2, float y2, uint32_t colour, int32_t alpha,
                         int32_t) {
  ApplyCamera();
  core::DrawLine(x1, y1, x2, y2, Rgb(colour, alpha));
}

// ---------------------------------------------------------------------------------------
// Text

ZE_EXPORT ZE_Font* Text_LoadFontFromFile(const char* picture, const char* description,
                                         int32_t colour_key, int32_t flags) {
  auto& f = E().fonts.emplace_back();
  core::TextureId page = core::LoadTexture(Text(picture), PictureOptions(colour_key, flags));
  f.id = page ? core::LoadFont(Text(description), page, true) : 0;
  if (!f.id) {
    core::FreeTexture(page);
    return &f;
  }
  const core::FontDescription& d = *core::GetFont(f.id);
  f.page = page;
  // The record has 8-bit fields, so larger metrics are clamped rather than wrapped; the gap is
  // signed and may be negative.
  f.height = static_cast<uint8_t>(std::clamp(d.height, 0, 255));
  f.base = static_cast<uint8_t>(std::clamp(d.base, 0, 255));
  f.gap = static_cast<int8_t>(std::clamp(d.gap, -128, 127));
  int glyphs = 0;
  // Counts the glyphs the description really contains, not the slots of its table.
  for (const auto& g : d.glyphs) glyphs += g.present;
  f.glyphs = static_cast<uint16_t>(glyphs);
  return &f;
}

ZE_EXPORT void Text_Draw(ZE_Font* font, float x, float y, const char* text, float scale,
                         int32_t step, int32_t alpha, uint32_t colour) {
  if (!font || !font->id) return;
  ApplyCamera();
  core::DrawText(font->id, x, y, Text(text),
                 {.scale = scale, .step = static_cast<float>(step), .color = Rgb(colour, alpha)});
}

// Takes the scale and step that Text_Draw takes; pass the same values to both when aligning text.
ZE_EXPORT float Text_GetWidth(ZE_Font* font, const char* text, float scale, int32_t step) {
  if (!font || !font->id) return 0;
  return core::TextWidth(font->id, Text(text), scale, static_cast<float>(step));
}

// ---------------------------------------------------------------------------------------
// Camera

ZE_EXPORT ZE_Camera* Cam2D_Create() {
  // Starts enabled at the origin, unlike own_camera, but has no effect until it is passed to
  // Cam2D_Set.
  return &E().cameras.emplace_back(ZE_Camera{0, 0, 1, {}});
}

ZE_EXPORT void Cam2D_Set(ZE_Camera* camera) {
  // Keeps the pointer, not a copy: the game's later writes to the record move the drawing, and the
  // record must live as long as it is current.
  E().camera = camera ? camera : &E().own_camera;
}

ZE_EXPORT void* P_GetParams(int32_t what) {
  return what == ZE_PARAM_CAMERA ? E().camera : nullptr;
}

// ---------------------------------------------------------------------------------------
// Mouse

ZE_EXPORT int32_t Mouse_X() {
  // Floor rather than a plain cast, which rounds towards zero: -0.5 has to become -1, outside the
  // window, and not 0.
  return static_cast<int32_t>(std::floor(core::MouseX()));
}
ZE_EXPORT int32_t Mouse_Y() {
  return static_cast<int32_t>(std::floor(core::MouseY()));
}
ZE_EXPORT int32_t MouseEx_X() {
  return Mouse_X();
}
ZE_EXPORT int32_t MouseEx_Y() {
  return Mouse_Y();
}

ZE_EXPORT ZE_Bool Mouse_Down(int32_t button) {
  core::MouseButton b;
  // Asks for the state right now, whereas Mouse_Press and Mouse_Click read the edges of the shared
  // input consumer.
  return CoreButton(button, &b) && core::MouseHeld(b) ? 1 : 0;
}
ZE_EXPORT ZE_Bool MouseEx_Down(int32_t button) {
  return Mouse_Down(button);
}
ZE_EXPORT ZE_Bool Mouse_Press(int32_t button) {
  return ButtonEdge(button, [](const auto& e, auto b) { return e.Pressed(b); });
}
ZE_EXPORT ZE_Bool Mouse_Click(int32_t button) {
  return ButtonEdge(button, [](const auto& e, auto b) { return e.Clicked(b); });
}
ZE_EXPORT ZE_Bool Mouse_DblClick(int32_t button) {
  return ButtonEdge(button, [](const auto& e, auto b) { return e.DoubleClicked(b); });
}
ZE_EXPORT ZE_Bool Mouse_Move() {
  return Edges().mouse_moved ? 1 : 0;
}
ZE_EXPORT ZE_Bool Mouse_WheelUp() {
  return Edges().wheel_up > 0 ? 1 : 0;
}
ZE_EXPORT ZE_Bool Mouse_WheelDown() {
  return Edges().wheel_down > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Keyboard

ZE_EXPORT ZE_Bool Key_Press(int32_t key) {
  return Edges().KeyPressedVk(key) ? 1 : 0;
}
ZE_EXPORT ZE_Bool Key_Down(int32_t key) {
  return core::KeyHeldVk(key) ? 1 : 0;
}
ZE_EXPORT int32_t Key_LastDown() {
  return core::VirtualKeyFromScancode(core::LastKeyDown());
}
ZE_EXPORT int32_t Key_LastPress() {
  return E().last_press;
}

ZE_EXPORT void Key_MaxReadText(int32_t length) {
  // The limit is kept for the next Key_BeginReadText and also applied at once to a capture already
  // running.
  E().read_limit = length < 0 ? -1 : length;
  if (core::TextCaptureActive()) core::SetTextCaptureLimit(E().read_limit);
}
ZE_EXPORT void Key_BeginReadText(const char* text) {
  // The game's text is in code page 1251 and the core's in UTF-8, so it is converted here and back
  // again in Key_EndReadText.
  core::BeginTextCapture(common::Cp1251ToUtf8(Text(text)), E().read_limit);
}
ZE_EXPORT const char* Key_EndReadText() {
  return KeepText(common::Utf8ToCp1251(core::CapturedText()));
}

// ---------------------------------------------------------------------------------------
// Collision

ZE_EXPORT ZE_Bool Col_PointInAABB(float px, float py, const ZE_Rect* rect) {
  if (!rect) return 0;
  // Left and top edges belong to the rectangle, right and bottom don't: with x 10 and w 20, 10 is
  // inside and 30 is outside. Adjoining rectangles therefore don't share a point.
  return px >= rect->x && px < rect->x + rect->w && py >= rect->y && py < rect->y + rect->h;
}

// ---------------------------------------------------------------------------------------
// INI document

ZE_EXPORT ZE_Bool INI_LoadFromFile(const char* file) {
  try {
    return E().ini.LoadFromFile(common::ResolveRead(Text(file))) ? 1 : 0;
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "zetra: cannot read '%s': %s\n", file ? file : "", ex.what());
    // Empties the document after an exception, so later reads don't find a half-loaded file.
    // Catching here also keeps C++ exceptions from crossing the C interface.
    E().ini.Clear();
    return 0;
  }
}

ZE_EXPORT ZE_Bool INI_SaveToFile(const char* file) {
  std::string error;
  // A failure arrives either as false with its reason in error or as an exception; both end in the
  // one message below.
  bool ok = false;
  try {
    ok = E().ini.SaveToFile(common::ResolveWrite(Text(file)), &error);
  } catch (const std::exception& ex) {
    error = ex.what();
  }
  if (!ok) std::fprintf(stderr, "zetra: cannot write '%s': %s\n", file ? file : "", error.c_str());
  return ok ? 1 : 0;
}

ZE_EXPORT const char* INI_ReadKeyStr(const char* section, const char* key) {
  return KeepText(E().ini.ReadString(Text(section), Text(key)));
}

ZE_EXPORT int32_t INI_ReadKeyInt(const char* section, const char* key) {
  long v = E().ini.ReadInt(Text(section), Text(key));
  // A long can be wider than 32 bits, so 3000000000 becomes 2147483647 instead of wrapping.
  return static_cast<int32_t>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

ZE_EXPORT void INI_WriteKeyStr(const char* section, const char* key, const char* value) {
  E().ini.WriteString(Text(section), Text(key), Text(value));
}

ZE_EXPORT void INI_WriteKeyInt(const char* section, const char* key, int32_t value) {
  E().ini.WriteInt(Text(section), Text(key), value);
}

// ---------------------------------------------------------------------------------------
// Utilities

ZE_EXPORT int32_t M_Round(float value) {
  return common::RoundHalfEven(value);
}

ZE_EXPORT const char* U_IntToStr(int32_t value) {
  return KeepText(std::to_string(value));
}

// Accepts blanks around the number and one sign; anything else gives 0 as a whole, not the digits
// read so far. " -42 " gives -42, while "12a", "+" and null give 0.
ZE_EXPORT int32_t U_StrToInt(const char* text) {
  std::string_view s = Text(text);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    // The cap lies far above the 32-bit range, so the final clamp still sees an overflow, yet low
    // enough that the next multiplication by 10 fits in a long long however many digits follow.
    v = std::min<long long>(v * 10 + (c - '0'), 1LL << 40);
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// ---------------------------------------------------------------------------------------
// Music

ZE_EXPORT ZE_Bool Snd_Init() {
  return core::AudioInit() ? 1 : 0;
}

ZE_EXPORT ZE_Bool Media_Play(const char* file, int32_t loop) {
  if (!core::AudioInit()) return 0;  // a game may play music without Snd_Init
  return core::PlayMusic(Text(file), loop != 0) ? 1 : 0;
}

ZE_EXPORT void Media_Stop() {
  core::StopMusic();
}

// Every export has exactly the type the games' loader expects.
#define ZETRA_CHECK_TYPE(name) \
  static_assert(std::is_same_v<decltype(&name), name##_fn>, #name " differs from its type");
// Runs over the same list the loader binds from, so a signature that drifts stops the build
// instead of being hidden by the loader's reinterpret_cast.
ZETRA_API_FUNCTIONS(ZETRA_CHECK_TYPE)
#undef ZETRA_CHECK_TYPE
