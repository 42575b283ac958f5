// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing and presenting only what changed. The picture on screen is the last presented
// frame, kept by the software renderer in the window's surface; where the new frame's
// draws differ from that frame's, their old and new places are drawn again, clipped,
// by the whole frame's draws that reach them. A clipped draw must give exactly the
// pixels it gives unclipped: fills and unscaled copies do (a scaled picture is copied
// from its scaled copy), and so do free triangles; a scaled copy anywhere there makes
// the whole frame drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame_record.h"
#include "state.h"

namespace core::detail {

namespace {

// More pieces than this are drawn as the one rectangle around them.
constexpr std::size_t kMostPieces = 16;
// Past this share of the window the whole frame is drawn.
constexpr double kMostShare = 0.5;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  Box Join(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  Box Within(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// Around what SDL can reach from these edges (it truncates), a pixel more on each side.
Box Around(float x0, float y0, float x1, float y1, const Box& window) {
  auto edge = [](float v, bool low) {
    if (!std::isfinite(v)) v = low ? -1e6f : 1e6f;
    v = std::clamp(v, -1e6f, 1e6f);
    return static_cast<int>(low ? std::floor(v) - 1 : std::ceil(v) + 1);
  };
  Box b{edge(x0, true), edge(y0, true), edge(x1, false), edge(y1, false)};
  return b.Within(window);
}

Box Bounds(const DrawCommand& c, const FrameRecord& record, const Box& window) {
  switch (c.kind) {
    case DrawKind::kClear:
      return window;
    case DrawKind::kFill:
    case DrawKind::kCopy:
      if (c.ex) {  // turned about its centre
        float cx = c.dst[0] + c.dst[2] / 2, cy = c.dst[1] + c.dst[3] / 2;
        // SDL rounds the turned picture's size up and its place down: a few pixels more.
        float r = std::hypot(c.dst[2], c.dst[3]) / 2 + 4;
        return Around(cx - r, cy - r, cx + r, cy + r, window);
      }
      return Around(c.dst[0], c.dst[1], c.dst[0] + c.dst[2], c.dst[1] + c.dst[3], window);
    case DrawKind::kGeometry: {
      if (c.count == 0 || c.first + c.count > record.vertices.size()) return {};
      const SDL_Vertex* v = record.vertices.data() + c.first;
      float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
      for (std::uint32_t i = 1; i < c.count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
      }
      return Around(x0, y0, x1, y1, window);
    }
  }
  return window;
}

bool SameDraw(const DrawCommand& a, const FrameRecord& ra, const DrawCommand& b,
              const FrameRecord& rb) {
  if (!SameArguments(a, b, true)) return false;
  return a.kind != DrawKind::kGeometry ||
         std::memcmp(ra.vertices.data() + a.first, rb.vertices.data() + b.first,
                     a.count * sizeof(SDL_Vertex)) == 0;
}

// Two triangles of a textured draw that the software renderer takes for a rectangle and
// copies as such, scaled: an upright rectangle whose size is not its texels'.
bool ScaledRectangle(const SDL_Vertex* v, int texture_w, int texture_h) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  float u0 = v[0].tex_coord.x, u1 = u0, v0 = v[0].tex_coord.y, v1 = v0;
  for (int i = 1; i < 6; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    u0 = std::min(u0, v[i].tex_coord.x), u1 = std::max(u1, v[i].tex_coord.x);
    v0 = std::min(v0, v[i].tex_coord.y), v1 = std::max(v1, v[i].tex_coord.y);
  }
  for (int i = 0; i < 6; ++i)
    if ((v[i].position.x != x0 && v[i].position.x != x1) ||
        (v[i].position.y != y0 && v[i].position.y != y1))
      return false;  // not upright: drawn as triangles
  return x1 - x0 != (u1 - u0) * static_cast<float>(texture_w) ||
         y1 - y0 != (v1 - v0) * static_cast<float>(texture_h);
}

// Clipped, the draw gives exactly the pixels it gives unclipped: SDL clips a scaled
// copy by cutting its source to the clip, which moves its samples.
bool ClipsExactly(const DrawCommand& c, const FrameRecord& record) {
  switch (c.kind) {
    case DrawKind::kClear:
    case DrawKind::kFill:
      return true;
    case DrawKind::kCopy:
      // A turned or mirrored copy is turned whole and then copied unscaled.
      return c.ex || CopiedUnscaled(c);
    case DrawKind::kGeometry: {
      if (!c.texture) return true;  // upright rectangles of colour are fills
      const TextureEntry* t = FindTexture(c.texture);
      if (!t || c.first + c.count > record.vertices.size()) return false;
      const SDL_Vertex* v = record.vertices.data() + c.first;
      if (c.quad) {
        const SDL_Vertex two[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        return !ScaledRectangle(two, t->width, t->height);
      }
      // Any two triangles in a row may be taken together.
      for (std::uint32_t i = 0; i + 6 <= c.count; i += 3)
        if (ScaledRectangle(v + i, t->width, t->height)) return false;
      return true;
    }
  }
  return false;
}

// The draw paints every pixel of the piece with what it brings alone, whatever lay there:
// what was drawn before it there needs no drawing.
bool Covers(const DrawCommand& c, const Box& piece) {
  bool opaque = false;
  switch (c.kind) {
    case DrawKind::kClear:
      return true;
    case DrawKind::kFill:
      opaque =
          c.blend == SDL_BLENDMODE_NONE || (c.blend == SDL_BLENDMODE_BLEND && c.color.a == 255);
      break;
    case DrawKind::kCopy:
      opaque = !c.ex && (c.blend == SDL_BLENDMODE_NONE ||
                         (c.opaque && c.blend == SDL_BLENDMODE_BLEND && c.color.a == 255));
      break;
    case DrawKind::kGeometry:
      break;
  }
  for (float v : c.dst)
    if (!(std::fabs(v) < 1e9f)) return false;
  // Where the software renderer draws it: truncated.
  const long long x = static_cast<long long>(c.dst[0]), y = static_cast<long long>(c.dst[1]);
  const long long w = static_cast<long long>(c.dst[2]), h = static_cast<long long>(c.dst[3]);
  return opaque && x <= piece.x0 && y <= piece.y0 && x + w >= piece.x1 && y + h >= piece.y1 &&
         (c.kind == DrawKind::kFill || CopiedUnscaled(c));
}

// Joins pieces that meet until none do.
void JoinMeeting(std::vector<Box>* pieces) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < pieces->size() && !joined; ++i)
      for (std::size_t j = i + 1; j < pieces->size(); ++j)
        if ((*pieces)[i].Meets((*pieces)[j])) {
          (*pieces)[i] = (*pieces)[i].Join((*pieces)[j]);
          pieces->erase(pieces->begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
  }
}

}  // namespace

bool PresentChanges(FrameRecord& now, const FrameRecord& last) {
  auto& s = S();
  SDL_Renderer* r = s.run.renderer;
  // The window's surface holds the picture only with the software renderer, and
  // rectangles are whole output pixels only at scale 1 from the window's corner.
  if (!r || !s.run.scaled.enabled || now.rendered != 0 ||
      now.commands.size() != last.commands.size())
    return false;
  int out_w = 0, out_h = 0;
  if (!DrawsWholePixels() || SDL_GetRendererOutputSize(r, &out_w, &out_h) != 0) return false;
  const Box window{0, 0, out_w, out_h};

  std::vector<Box> pieces;
  for (std::size_t i = 0; i < now.commands.size(); ++i) {
    if (SameDraw(now.commands[i], now, last.commands[i], last)) continue;
    for (const Box& b :
         {Bounds(now.commands[i], now, window), Bounds(last.commands[i], last, window)})
      if (!b.Empty()) pieces.push_back(b);
  }
  JoinMeeting(&pieces);
  if (pieces.size() > kMostPieces) {
    Box all = pieces.front();
    for (const Box& b : pieces) all = all.Join(b);
    pieces.assign(1, all);
  }
  long long area = 0;
  for (const Box& b : pieces) area += b.Area();
  if (static_cast<double>(area) > kMostShare * static_cast<double>(window.Area())) return false;

  std::vector<Box> bounds;
  bounds.reserve(now.commands.size());
  for (const DrawCommand& c : now.commands) {
    bounds.push_back(Bounds(c, now, window));
    for (const Box& p : pieces)
      if (bounds.back().Meets(p) && !ClipsExactly(c, now)) return false;
  }

  std::vector<SDL_Rect> rects;
  for (const Box& p : pieces) {
    const SDL_Rect clip{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    rects.push_back(clip);
    SDL_RenderSetClipRect(r, &clip);
    std::size_t first = 0;
    for (std::size_t i = now.commands.size(); i-- > 0;)
      if (bounds[i].Meets(p) && Covers(now.commands[i], p)) {
        first = i;
        break;
      }
    for (std::size_t i = first; i < now.commands.size(); ++i) {
      const DrawCommand& c = now.commands[i];
      if (!bounds[i].Meets(p)) continue;
      if (c.kind == DrawKind::kClear) {
        // A clear ignores the clip; a fill of the same colour keeps to it.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
        SDL_RenderFillRect(r, &clip);
      } else {
        RenderCommand(r, c, now.vertices.data());
      }
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  now.rendered = now.commands.size();
  SDL_RenderFlush(r);
  // No piece: what changed lies off the window, and the picture stands.
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(s.run.window, rects.data(), static_cast<int>(rects.size()));
  ++s.process.presented_partly;
  return true;
}

}  // namespace core::detail
