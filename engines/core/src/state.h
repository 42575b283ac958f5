// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State of the one core instance, shared by its translation units.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app.h"
#include "core/draw.h"
#include "core/font.h"
#include "core/input.h"

namespace core::detail {

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int columns = 1;
  int rows = 1;
  std::uint64_t version = 0;  // bumped when the pixels change
};

struct FontEntry {
  FontDescription description;
  TextureId page = 0;
  bool own_page = false;
};

struct TimerEntry {
  TimerId id = 0;
  std::function<void()> callback;
  int interval = 1;
  bool active = true;
  bool removed = false;
  std::uint64_t due = 0;  // in timer time
};

// 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  void Apply(float x, float y, float* ox, float* oy) const {
    *ox = a * x + c * y + tx;
    *oy = b * x + d * y + ty;
  }
  bool AxisAligned() const { return b == 0 && c == 0; }
};

struct State {
  // Window
  bool headless = false;
  bool sdl_video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ScreenOptions screen;
  std::string caption = "";
  int pos_x = kCentered, pos_y = kCentered;
  bool cursor_visible = true;

  // Clock and timers
  bool manual_clock = false;
  std::uint64_t manual_now = 0;
  std::uint64_t real_base = 0;
  bool real_base_set = false;
  std::vector<TimerEntry> timers;
  TimerId next_timer = 1;
  int catch_up_cap = 250;
  std::uint64_t timer_time = 0;

  // Loop
  bool running = false;
  bool quit = false;
  int frame_cap = 60;
  bool auto_clear = true;
  std::uint64_t frames = 0;
  std::function<void()> iteration_hook;
  std::vector<std::function<void()>> captures;

  // Drawing
  Blend blend = Blend::kAlpha;
  Color color{};
  std::uint32_t clear_rgb = 0;
  std::vector<Affine> transforms{Affine{}};
  Camera camera;

  // Resources; ids are never reused within a process.
  TextureId next_texture = 1;
  FontId next_font = 1;
  std::unordered_map<TextureId, TextureEntry> textures;
  std::unordered_map<FontId, FontEntry> fonts;
};

State& S();

// Current vertex map: camera (when enabled) after the transform stack top.
Affine CurrentMatrix();
void ResetDrawState();
void FreeAllTextures();
void FreeAllFonts();
TextureEntry* FindTexture(TextureId id);
SDL_Surface* LoadSurface(std::string_view path);  // resolved path; null with a message

}  // namespace core::detail
