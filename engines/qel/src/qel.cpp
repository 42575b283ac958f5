// SPDX-License-Identifier: GPL-3.0-or-later
#include "qel/qel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/random.h"
#include "core/app.h"
#include "core/draw.h"
#include "core/texture.h"

namespace {

// A fixed seed: the add-ons draw from their own generator so that their sparks and
// clouds never shift the game's own sequence of random numbers.
constexpr std::uint64_t kSeed = 0x51e1a44d0d5ULL;

struct Grid {
  int columns = 1;
  int rows = 1;
};

struct Cloud {
  float x = 0, y = 0;      // centre within the sky's area, before the drift
  std::uint32_t pick = 0;  // chooses the frame once the grid is known
  float scale = 1;
};

struct Sky {
  QelTexture texture;
  float alpha = 1;
  float cloud_w = 0, cloud_h = 0;
  float area_w = 1, area_h = 1;
  float speed = 0;
  double drift = 0;  // 0..1 of the area's width
  std::vector<Cloud> clouds;
};

struct Spark {
  float x = 0, y = 0, vx = 0, vy = 0;
  float fade = 1;  // share of the burst's life after which the spark has gone out
  std::uint32_t twinkle = 0;
};

struct Burst {
  QelTexture texture;
  float x = 0, y = 0, size = 0;
  core::Color color;
  bool shell = false;  // a tinted burst: a firework shell of sparks, not a puff
  int group = 0;
  int age = 0, life = 1;
  std::vector<Spark> sparks;
};

// A shell's sparks slow down by this much per step; they travel about speed / (1 - drag).
constexpr float kShellDrag = 0.965f;

struct State {
  std::vector<Grid> grids;  // pattern handle - 1
  std::vector<Sky> skies;   // sky handle - 1
  std::vector<Burst> bursts;
  float camera_x = 0, camera_y = 0;
  core::Color tint;
  common::Rng rng{kSeed};
};

State& S() {
  static State state;
  return state;
}

const Grid* FindGrid(std::uint32_t pattern) {
  auto& g = S().grids;
  return pattern >= 1 && pattern <= g.size() ? &g[pattern - 1] : nullptr;
}

int FrameCount(const QelTexture& t) {
  const Grid* g = FindGrid(t.pattern);
  return g ? g->columns * g->rows : 1;
}

std::uint8_t Byte(float unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

std::uint8_t Component(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Frame `frame` of the texture over the rectangle centred on (cx, cy).
void DrawFrame(const QelTexture& t, int frame, float cx, float cy, float w, float h, float angle,
               core::Color color) {
  const int tw = core::TextureWidth(t.id), th = core::TextureHeight(t.id);
  if (tw <= 0 || th <= 0 || frame < 0) return;
  float sx = 0, sy = 0, sw = static_cast<float>(tw), sh = static_cast<float>(th);
  if (frame > 0) {
    const Grid* g = FindGrid(t.pattern);
    const int columns = g ? g->columns : 1, rows = g ? g->rows : 1;
    if (frame > columns * rows) return;
    sw /= columns;
    sh /= rows;
    sx = ((frame - 1) % columns) * sw;
    sy = ((frame - 1) / columns) * sh;
  }
  core::DrawRegion(t.id, sx, sy, sw, sh, cx - w / 2, cy - h / 2, w, h,
                   {.angle = angle, .color = color});
}

core::Color SpriteColor(float alpha) {
  core::Color c = core::Modulate(core::CurrentColor(), S().tint);
  c.a = static_cast<std::uint8_t>((c.a * Byte(alpha) + 127) / 255);
  return c;
}

float Wrap(float v, float period) {
  v = std::fmod(v, period);
  return v < 0 ? v + period : v;
}

}  // namespace

void Texture_Add(QelTexture& texture, std::uint32_t id, std::uint16_t width, std::uint16_t height) {
  auto& grids = S().grids;
  grids.push_back(Grid{});
  texture.id = id;
  texture.size = static_cast<std::uint32_t>(width) | static_cast<std::uint32_t>(height) << 16;
  texture.pattern = static_cast<std::uint32_t>(grids.size());
}

void Pattern_Set(std::uint32_t pattern, int columns, int rows) {
  auto& g = S().grids;
  if (pattern < 1 || pattern > g.size()) return;
  g[pattern - 1] = {std::max(columns, 1), std::max(rows, 1)};
}

void Draw2D_Sprite(QelTexture texture, float x, float y, float w, float h, float angle, int frame,
                   float alpha, float scale) {
  const float half_w = w * scale, half_h = h * scale;
  DrawFrame(texture, frame, x, y, 2 * half_w, 2 * half_h, angle, SpriteColor(alpha));
}

void Draw2D_ESprite(QelTexture texture, int frame, float half) {
  DrawFrame(texture, frame, 0, 0, 2 * half, 2 * half, 0, SpriteColor(1));
}

std::uint8_t Sky_Add(QelTexture texture, int count, int alpha, float cloud_w, float cloud_h,
                     int area_w, int area_h, float speed) {
  auto& s = S();
  if (s.skies.size() >= 255) return 0;
  Sky sky;
  sky.texture = texture;
  sky.alpha = std::clamp(alpha, 0, 255) / 255.0f;
  sky.cloud_w = cloud_w;
  sky.cloud_h = cloud_h;
  sky.area_w = static_cast<float>(std::max(area_w, 16));
  sky.area_h = static_cast<float>(std::max(area_h, 16));
  sky.speed = speed;
  for (int i = 0; i < std::clamp(count, 0, 4096); ++i) {
    Cloud c;
    c.x = static_cast<float>(s.rng.Unit() * sky.area_w);
    c.y = static_cast<float>(s.rng.Unit() * sky.area_h);
    c.pick = s.rng.Next();
    c.scale = static_cast<float>(0.75 + 0.5 * s.rng.Unit());
    sky.clouds.push_back(c);
  }
  s.skies.push_back(std::move(sky));
  return static_cast<std::uint8_t>(s.skies.size());
}

void Sky_Work(std::uint8_t sky) {
  auto& skies = S().skies;
  if (sky < 1 || sky > skies.size()) return;
  Sky& k = skies[sky - 1];
  k.drift += k.speed;
  k.drift -= std::floor(k.drift);
}

void Sky_Draw(std::uint8_t sky) {
  auto& skies = S().skies;
  if (sky < 1 || sky > skies.size()) return;
  const Sky& k = skies[sky - 1];
  const core::ScreenOptions screen = core::GetScreenOptions();
  const int frames = FrameCount(k.texture);
  const core::Color color{255, 255, 255, Byte(k.alpha)};
  for (const Cloud& c : k.clouds) {
    const float w = k.cloud_w * c.scale, h = k.cloud_h * c.scale;
    const float x0 = Wrap(c.x + static_cast<float>(k.drift) * k.area_w, k.area_w);
    const int frame = frames > 1 ? 1 + static_cast<int>(c.pick % frames) : 0;
    // The area repeats across the window, so every window size is covered alike. Each
    // copy is put on whole pixels: the renderer cuts fractions towards zero, which would
    // make a copy left of the window's edge one pixel wider than its twin.
    const float iw = std::round(w), ih = std::round(h);
    for (float x = x0 - k.area_w; x - w / 2 < screen.width; x += k.area_w) {
      if (x + w / 2 < 0) continue;
      for (float y = c.y - k.area_h; y - h / 2 < screen.height; y += k.area_h) {
        if (y + h / 2 < 0) continue;
        DrawFrame(k.texture, frame, std::round(x - w / 2) + iw / 2, std::round(y - h / 2) + ih / 2,
                  iw, ih, 0, color);
      }
    }
  }
}

void Expl_Add(QelTexture texture, float x, float y, float size, int r, int g, int b, int group) {
  auto& s = S();
  Burst burst;
  burst.texture = texture;
  burst.x = x;
  burst.y = y;
  burst.size = std::max(size, 1.0f);
  burst.color = (r == 0 && g == 0 && b == 0)
                    ? core::Color{}
                    : core::Color{Component(r), Component(g), Component(b), 255};
  burst.group = group;
  burst.shell = r != 0 || g != 0 || b != 0;
  const float reach = std::min(burst.size, 256.0f);
  constexpr double kTurn = 2 * 3.14159265358979;
  if (burst.shell) {
    // A firework: a round shell of sparks that opens to about the burst's size, droops,
    // and twinkles out over one and a half to two seconds of steps.
    burst.life = 90 + static_cast<int>(reach / 3);
    const int sparks = 40 + static_cast<int>(reach / 3);
    for (int i = 0; i < sparks; ++i) {
      const double angle = (i + 0.6 * s.rng.Unit()) * kTurn / sparks;
      // Most sparks ride the shell's rim; a few trail inside it.
      const double rim = i % 4 == 0 ? 0.45 + 0.4 * s.rng.Unit() : 0.9 + 0.1 * s.rng.Unit();
      const double speed = burst.size * 0.55 * (1 - kShellDrag) * rim;
      Spark p{x, y, static_cast<float>(std::cos(angle) * speed),
              static_cast<float>(std::sin(angle) * speed)};
      p.fade = static_cast<float>(0.7 + 0.3 * s.rng.Unit());
      p.twinkle = s.rng.Next();
      burst.sparks.push_back(p);
    }
  } else {
    burst.life = 40 + static_cast<int>(reach / 3);
    const int sparks = 6 + static_cast<int>(reach / 16);
    for (int i = 0; i < sparks; ++i) {
      const double angle = s.rng.Unit() * kTurn;
      const double speed = burst.size * (0.010 + 0.015 * s.rng.Unit());
      burst.sparks.push_back({x, y, static_cast<float>(std::cos(angle) * speed),
                              static_cast<float>(std::sin(angle) * speed)});
    }
  }
  s.bursts.push_back(std::move(burst));
}

void Expl_Work() {
  auto& bursts = S().bursts;
  for (Burst& b : bursts) {
    ++b.age;
    const float drag = b.shell ? kShellDrag : 0.95f;
    const float droop = b.size * (b.shell ? 0.00012f : 0.0004f);
    for (Spark& p : b.sparks) {
      p.x += p.vx;
      p.y += p.vy;
      p.vx *= drag;
      p.vy = p.vy * drag + droop;
    }
  }
  std::erase_if(bursts, [](const Burst& b) { return b.age >= b.life; });
}

namespace {

// A firework shell: a short flash, then sparks with short trails that fly apart, droop
// and twinkle as they go out, all in the burst's colour.
void DrawShell(const Burst& b, float camera_x, float camera_y) {
  const float t = static_cast<float>(b.age) / b.life;
  const int frames = FrameCount(b.texture);
  if (t < 0.2f) {
    const int frame = frames > 1 ? 1 + std::min(frames - 1, static_cast<int>(t * 2 * frames)) : 0;
    core::Color flash = b.color;
    flash.a = Byte(1 - t / 0.2f);
    DrawFrame(b.texture, frame, b.x - camera_x, b.y - camera_y, b.size * 0.6f, b.size * 0.6f, 0,
              flash);
  }
  const int star = frames > 1 ? 1 : 0;
  const float edge = std::max(6.0f, b.size * 0.15f);
  for (const Spark& p : b.sparks) {
    if (t >= p.fade) continue;
    const float left = 1 - t / p.fade;
    float alpha = std::min(1.0f, left * 2.5f);
    // Late in its life a spark flickers, each at its own beat.
    if (left < 0.5f && ((b.age + p.twinkle) / 3 + p.twinkle) % 3 == 0) alpha *= 0.25f;
    for (int k = 3; k >= 0; --k) {  // the trail first, the head on top
      core::Color c = b.color;
      c.a = Byte(alpha * (k == 0 ? 1.0f : 0.45f / k));
      const float e = edge * (k == 0 ? 1.0f : 0.8f - 0.12f * k);
      DrawFrame(b.texture, star, p.x - p.vx * 2.0f * k - camera_x, p.y - p.vy * 2.0f * k - camera_y,
                e, e, 0, c);
    }
  }
}

}  // namespace

void Expl_Draw(int group) {
  auto& s = S();
  const core::Blend blend = core::CurrentBlend();
  core::SetBlend(core::Blend::kAdd);
  for (const Burst& b : s.bursts) {
    if (b.group != group) continue;
    if (b.shell) {
      DrawShell(b, s.camera_x, s.camera_y);
      continue;
    }
    const float t = static_cast<float>(b.age) / b.life;
    const int frames = FrameCount(b.texture);
    const int frame = frames > 1 ? 1 + std::min(frames - 1, static_cast<int>(t * frames)) : 0;
    core::Color flash = b.color;
    flash.a = Byte(t < 0.6f ? 1 : (1 - t) / 0.4f);
    const float x = b.x - s.camera_x, y = b.y - s.camera_y;
    DrawFrame(b.texture, frame, x, y, b.size, b.size, 0, flash);
    core::Color spark = b.color;
    spark.a = Byte(1 - t);
    const float edge = b.size * 0.22f * (1 - 0.7f * t);
    for (const Spark& p : b.sparks)
      DrawFrame(b.texture, frames > 1 ? 1 : 0, p.x - s.camera_x, p.y - s.camera_y, edge, edge, 0,
                spark);
  }
  core::SetBlend(blend);
}

void Camera_Set(float x, float y) {
  S().camera_x = x;
  S().camera_y = y;
}

void Color_Use(int r, int g, int b) {
  S().tint = {Component(r), Component(g), Component(b), 255};
}

void Color_Clear() {
  S().tint = core::Color{};
}

QelRGB Int2RGB(std::int32_t colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  return {static_cast<std::int32_t>(c >> 16 & 0xFF), static_cast<std::int32_t>(c >> 8 & 0xFF),
          static_cast<std::int32_t>(c & 0xFF)};
}

namespace qel {

void Reset() {
  S() = State{};
}

int BurstCount() {
  return static_cast<int>(S().bursts.size());
}

}  // namespace qel
