// SPDX-License-Identifier: GPL-3.0-or-later
// Collisions, whole-degree trigonometry and sound.
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <numbers>
#include <string>

#include "state.h"
#include "zengl/zengl_exports.h"

namespace zengl {
namespace {

// cos of 0..359 whole degrees; the quarter turns are exact, so that a heading of 90
// moves nothing sideways.
const std::array<float, 360>& CosTable() {
  static const std::array<float, 360> table = [] {
    std::array<float, 360> t{};
    for (int d = 0; d < 360; ++d) t[d] = static_cast<float>(std::cos(d * std::numbers::pi / 180));
    t[90] = t[270] = 0.0f;
    t[0] = 1.0f;
    t[180] = -1.0f;
    return t;
  }();
  return table;
}

float CosDegrees(std::int64_t degrees) {
  return CosTable()[static_cast<std::size_t>(((degrees % 360) + 360) % 360)];
}

std::deque<zglTSound>& Sounds() {
  static std::deque<zglTSound> sounds;
  return sounds;
}

}  // namespace
}  // namespace zengl

// Touching edges do not overlap; a rectangle lying along the border of another is inside
// it; a point on a rectangle's left or top edge is in it, on its right or bottom edge not,
// so that a point belongs to exactly one cell of a grid.
bool col2d_Rect(const zglTRect* a, const zglTRect* b) {
  if (!a || !b) return false;
  return a->x < b->x + b->w && b->x < a->x + a->w && a->y < b->y + b->h && b->y < a->y + a->h;
}

bool col2d_RectInRect(const zglTRect* inner, const zglTRect* outer) {
  if (!inner || !outer) return false;
  return inner->x >= outer->x && inner->y >= outer->y &&
         inner->x + inner->w <= outer->x + outer->w && inner->y + inner->h <= outer->y + outer->h;
}

bool col2d_PointInRect(float x, float y, const zglTRect* rect) {
  if (!rect) return false;
  return x >= rect->x && x < rect->x + rect->w && y >= rect->y && y < rect->y + rect->h;
}

bool col2d_PointInCircle(float x, float y, const zglTCircle* circle) {
  if (!circle) return false;
  float dx = x - circle->cx, dy = y - circle->cy;
  return dx * dx + dy * dy < circle->radius * circle->radius;
}

float m_Cos(std::int32_t angle) {
  return zengl::CosDegrees(angle);
}

float m_Sin(std::int32_t angle) {
  return zengl::CosDegrees(static_cast<std::int64_t>(angle) - 90);
}

// No sound device is no error for the game: it plays on, silent.
bool snd_Init() {
  std::string error;
  if (core::AudioInit(&error)) return true;
  std::fprintf(stderr, "zengl: no sound (%s)\n", error.c_str());
  return false;
}

zglPSound snd_LoadFromFile(const char* file, std::int32_t sourceCount) {
  core::SoundId id = core::AudioReady() ? core::LoadSound(file ? file : "") : 0;
  return &zengl::Sounds().emplace_back(zglTSound{id, sourceCount});
}

// Sounds play where the listener is: the game places none.
std::int32_t snd_Play(zglPSound sound, bool loop, float, float, float) {
  if (!sound || !sound->id) return -1;
  return core::PlaySound(sound->id, loop ? -1 : 0);
}
