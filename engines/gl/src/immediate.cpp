// SPDX-License-Identifier: GPL-3.0-or-later
#include "gl/immediate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/draw.h"

namespace gl {
namespace {

// Colour and texture point are copied at the Vertex2f call, so a later colour change leaves
// earlier vertices as they were. Positions are stored untransformed.
struct PendingVertex {
  float x, y, u, v;
  core::Color color;
};

// One instance shared by the whole facade. The current colour, transform, blend mode and clear
// colour live in core, so resetting this leaves them alone.
struct State {
  unsigned int texture = 0;
  bool texturing = false;
  bool blend = false;
  float line_width = 1;
  bool inside = false;  // between Begin and End
  Enum mode = 0;
  float u = 0, v = 0;
  std::vector<PendingVertex> vertices;
};

State& S() {
  static State state;
  return state;
}

// Clamping first keeps out-of-range input from wrapping in the byte: 1.5 gives 255, -1 gives 0,
// and 0.5 rounds up to 128.
std::uint8_t Unit(float f) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
}

core::Vertex ToCore(const PendingVertex& p) {
  return {p.x, p.y, p.u, p.v, p.color};
}

// The segment takes its first point's colour; the colour of `b` is not used.
void Line(const PendingVertex& a, const PendingVertex& b) {
  core::DrawLine(a.x, a.y, b.x, b.y, a.color, S().line_width);
}

// Runs at End, so line width, bound texture and the texturing switch count as they stand then, not
// as they were at each vertex. Vertices that do not complete a primitive are dropped.
void Flush() {
  auto& s = S();
  const auto& v = s.vertices;
  const int n = static_cast<int>(v.size());
  const core::TextureId tex = s.texturing ? s.texture : 0;
  switch (s.mode) {
    case LINES:
      for (int i = 0; i + 1 < n; i += 2) Line(v[i], v[i + 1]);
      break;
    case LINE_STRIP:
    case LINE_LOOP:
      for (int i = 0; i + 1 < n; ++i) Line(v[i], v[i + 1]);
      // With two points the closing line would retrace the only segment and darken or brighten a
      // translucent one.
      if (s.mode == LINE_LOOP && n > 2) Line(v[n - 1], v[0]);
      break;
    case TRIANGLES: {
      std::vector<core::Vertex> tri;
      for (int i = 0; i + 2 < n; i += 3)
        for (int k = 0; k < 3; ++k) tri.push_back(ToCore(v[i + k]));
      if (!tri.empty()) core::DrawTriangles(tex, tri.data(), static_cast<int>(tri.size()));
      break;
    }
    case QUADS:
      // Seven vertices give one quad; the last three are left out.
      for (int i = 0; i + 3 < n; i += 4) {
        const core::Vertex corners[4] = {ToCore(v[i]), ToCore(v[i + 1]), ToCore(v[i + 2]),
                                         ToCore(v[i + 3])};
        core::DrawQuad(tex, corners);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void PushMatrix() {
  core::PushTransform();
}
void PopMatrix() {
  core::PopTransform();
}
void Translatef(float x, float y, float) {
  core::Translate(x, y);
}

void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  core::SetColor({r, g, b, 255});
}
void Color4ub(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  core::SetColor({r, g, b, a});
}
void Color3f(float r, float g, float b) {
  core::SetColor({Unit(r), Unit(g), Unit(b), 255});
}
void Color4f(float r, float g, float b, float a) {
  core::SetColor({Unit(r), Unit(g), Unit(b), Unit(a)});
}

void LineWidth(float width) {
  // OpenGL ignores widths it cannot draw; a game passing 0 still sees its line.
  if (width > 0) S().line_width = width;
}

void Begin(Enum mode) {
  auto& s = S();
  // A nested Begin is ignored, keeping the open primitive's mode and vertices.
  if (s.inside) return;
  s.inside = true;
  s.mode = mode;
  s.vertices.clear();
}

void TexCoord2f(float u, float v) {
  S().u = u;
  S().v = v;
}

void Vertex2f(float x, float y) {
  auto& s = S();
  if (!s.inside) return;
  s.vertices.push_back({x, y, s.u, s.v, core::CurrentColor()});
}

void End() {
  auto& s = S();
  if (!s.inside) return;
  // Must come before the clear, since it reads the collected vertices.
  Flush();
  s.inside = false;
  s.vertices.clear();
}

// Corners may come in either order: (30, 130)-(10, 110) becomes a 20 x 20 rectangle at (10, 110).
// The bound texture plays no part.
void Rectf(float x1, float y1, float x2, float y2) {
  core::FillRect(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1),
                 core::CurrentColor());
}

void ClearColor(float r, float g, float b, float) {
  // Packs 0xRRGGBB: 0.2627451 in each channel is 67, giving 0x434343.
  core::SetClearColor(static_cast<std::uint32_t>(Unit(r)) << 16 |
                      static_cast<std::uint32_t>(Unit(g)) << 8 | Unit(b));
}

void Clear(Enum mask) {
  if (mask & COLOR_BUFFER_BIT) core::Clear();
}

void BindTexture(Enum target, unsigned int texture) {
  if (target == TEXTURE_2D) S().texture = texture;
}

void Enable(Enum cap) {
  if (cap == TEXTURE_2D) S().texturing = true;
  if (cap == BLEND) S().blend = true;
}

void Disable(Enum cap) {
  if (cap == TEXTURE_2D) S().texturing = false;
  if (cap == BLEND) S().blend = false;
}

bool IsEnabled(Enum cap) {
  if (cap == TEXTURE_2D) return S().texturing;
  if (cap == BLEND) return S().blend;
  return false;
}

void BlendFunc(Enum src, Enum dst) {
  // Only these two pairs select adding; every other combination falls back to alpha blending.
  const bool additive = dst == ONE && (src == SRC_ALPHA || src == ONE);
  core::SetBlend(additive ? core::Blend::kAdd : core::Blend::kAlpha);
}

// Also abandons a primitive still open, discarding its vertices undrawn.
void ResetState() {
  S() = State{};
}

}  // namespace gl
