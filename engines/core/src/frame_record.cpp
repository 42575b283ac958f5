// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_record.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "state.h"

namespace core::detail {

namespace {

static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared byte for byte");

enum class Kind : std::uint8_t { kClear, kCopy, kFill, kGeometry };

struct Command {
  Kind kind = Kind::kClear;
  bool ex = false;    // copy: with angle and flip
  bool quad = false;  // geometry: four vertices, indexed as two triangles
  int flip = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  TextureId texture = 0;
  std::uint64_t version = 0;
  SDL_Texture* sdl = nullptr;  // only for rendering: ids are never reused, pointers may be
  Color color{};
  int src[4] = {};
  float dst[4] = {};
  double angle = 0;
  std::uint32_t first = 0, count = 0;  // geometry: range in the record's vertices
};

// Bitwise equality of the arguments: equal arguments draw equal pixels on any renderer.
bool SameBytes(const void* a, const void* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0;
}

struct Record {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  bool self_contained = false;  // starts by clearing the whole target

  void Clear() {
    commands.clear();
    vertices.clear();
    self_contained = false;
  }

  bool operator==(const Record& o) const {
    if (commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
        self_contained != o.self_contained)
      return false;
    if (!vertices.empty() &&
        !SameBytes(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)))
      return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const Command& a = commands[i];
      const Command& b = o.commands[i];
      if (a.kind != b.kind || a.blend != b.blend || a.texture != b.texture ||
          a.version != b.version || !(a.color == b.color))
        return false;
      switch (a.kind) {
        case Kind::kClear:
          break;
        case Kind::kCopy:
          if (a.ex != b.ex || a.flip != b.flip || !SameBytes(a.src, b.src, sizeof a.src) ||
              !SameBytes(a.dst, b.dst, sizeof a.dst) || !SameBytes(&a.angle, &b.angle, sizeof a.angle))
            return false;
          break;
        case Kind::kFill:
          if (!SameBytes(a.dst, b.dst, sizeof a.dst)) return false;
          break;
        case Kind::kGeometry:
          if (a.quad != b.quad || a.first != b.first || a.count != b.count) return false;
          break;
      }
    }
    return true;
  }
};

struct RecordState {
  Record current;
  Record last;
  bool last_valid = false;
  std::size_t rendered = 0;  // commands of `current` already sent to the renderer
  bool forced = false;       // part of this frame was rendered early: present it
  // Set from SDL's event watch, which runs on whichever thread queues the event.
  std::atomic<bool> invalid{true};
  std::uint64_t presented = 0;
  bool watching = false;
};

RecordState& R() {
  static RecordState state;
  return state;
}

void Render(SDL_Renderer* r, const Command& c, const SDL_Vertex* vertices) {
  switch (c.kind) {
    case Kind::kClear:
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
      SDL_RenderClear(r);
      break;
    case Kind::kCopy: {
      SDL_SetTextureBlendMode(c.sdl, c.blend);
      SDL_SetTextureColorMod(c.sdl, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.sdl, c.color.a);
      SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
      SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      if (c.ex)
        SDL_RenderCopyExF(r, c.sdl, &src, &dst, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
      else
        SDL_RenderCopyF(r, c.sdl, &src, &dst);
      SDL_SetTextureColorMod(c.sdl, 255, 255, 255);
      SDL_SetTextureAlphaMod(c.sdl, 255);
      break;
    }
    case Kind::kFill: {
      SDL_SetRenderDrawBlendMode(r, c.blend);
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_FRect rect{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      SDL_RenderFillRectF(r, &rect);
      break;
    }
    case Kind::kGeometry: {
      static const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
      if (c.sdl)
        SDL_SetTextureBlendMode(c.sdl, c.blend);
      else
        SDL_SetRenderDrawBlendMode(r, c.blend);
      SDL_RenderGeometry(r, c.sdl, vertices + c.first, static_cast<int>(c.count),
                         c.quad ? kQuadIndices : nullptr, c.quad ? 6 : 0);
      break;
    }
  }
}

Command& Append(Kind kind, SDL_BlendMode blend) {
  auto& cmd = R().current.commands.emplace_back();
  cmd.kind = kind;
  cmd.blend = blend;
  return cmd;
}

void PresentRendered() {
  auto& rs = R();
  // Whatever exposed or resized the window before now is answered by this picture.
  rs.invalid = false;
  FlushFrame();
  if (auto* r = S().renderer) SDL_RenderPresent(r);
  ++rs.presented;
  // A frame that drew over the previous picture cannot stand for itself next time.
  if (rs.current.self_contained) {
    std::swap(rs.last, rs.current);
    rs.last_valid = true;
  } else {
    rs.last_valid = false;
  }
  rs.current.Clear();
  rs.rendered = 0;
  rs.forced = false;
}

int WatchWindow(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT) {
    switch (e->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        InvalidateFrame();
        break;
      default:
        break;
    }
  } else if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
    InvalidateFrame();
  }
  return 0;
}

}  // namespace

void RecordClear(Color color) {
  auto& rs = R();
  // Everything recorded before is painted over: only what follows makes the picture.
  rs.current.Clear();
  rs.rendered = 0;
  rs.current.self_contained = true;
  Append(Kind::kClear, SDL_BLENDMODE_NONE).color = color;
}

void RecordCopy(TextureId id, const TextureEntry& t, SDL_BlendMode blend, Color mod,
                const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, bool ex) {
  auto& c = Append(Kind::kCopy, blend);
  c.texture = id;
  c.version = t.version;
  c.sdl = t.texture;
  c.color = mod;
  c.src[0] = src.x, c.src[1] = src.y, c.src[2] = src.w, c.src[3] = src.h;
  c.dst[0] = dst.x, c.dst[1] = dst.y, c.dst[2] = dst.w, c.dst[3] = dst.h;
  c.angle = angle;
  c.flip = flip;
  c.ex = ex;
}

void RecordFill(SDL_BlendMode blend, Color color, const SDL_FRect& rect) {
  auto& c = Append(Kind::kFill, blend);
  c.color = color;
  c.dst[0] = rect.x, c.dst[1] = rect.y, c.dst[2] = rect.w, c.dst[3] = rect.h;
}

void RecordGeometry(TextureId id, const TextureEntry* t, SDL_BlendMode blend,
                    const SDL_Vertex* vertices, int count, bool quad) {
  auto& rec = R().current;
  auto& c = Append(Kind::kGeometry, blend);
  if (t) {
    c.texture = id;
    c.version = t->version;
    c.sdl = t->texture;
  }
  c.quad = quad;
  c.first = static_cast<std::uint32_t>(rec.vertices.size());
  c.count = static_cast<std::uint32_t>(count);
  rec.vertices.insert(rec.vertices.end(), vertices, vertices + count);
}

void FlushFrame() {
  auto& rs = R();
  auto* r = S().renderer;
  auto& cmds = rs.current.commands;
  if (!r || rs.rendered == cmds.size()) return;
  for (std::size_t i = rs.rendered; i < cmds.size(); ++i)
    Render(r, cmds[i], rs.current.vertices.data());
  rs.rendered = cmds.size();
  rs.forced = true;
}

void FlushTextureUse(TextureId id) {
  auto& rs = R();
  auto& cmds = rs.current.commands;
  for (std::size_t i = rs.rendered; i < cmds.size(); ++i) {
    if (cmds[i].texture == id) {
      FlushFrame();
      return;
    }
  }
}

bool FinishFrame() {
  auto& rs = R();
  if (!rs.invalid && !rs.forced && rs.last_valid && rs.current.self_contained &&
      rs.current == rs.last) {
    rs.current.Clear();
    rs.rendered = 0;
    return false;
  }
  PresentRendered();
  return true;
}

void PresentFrame() {
  PresentRendered();
}

void InvalidateFrame() {
  R().invalid = true;
}

void StartFrameRecord() {
  auto& rs = R();
  rs.current.Clear();
  rs.last.Clear();
  rs.last_valid = false;
  rs.rendered = 0;
  rs.forced = false;
  rs.invalid = true;
  if (!rs.watching) {
    SDL_AddEventWatch(WatchWindow, nullptr);
    rs.watching = true;
  }
}

void StopFrameRecord() {
  auto& rs = R();
  if (rs.watching) {
    SDL_DelEventWatch(WatchWindow, nullptr);
    rs.watching = false;
  }
  rs.current.Clear();
  rs.last.Clear();
  rs.last_valid = false;
  rs.rendered = 0;
  rs.forced = false;
}

std::uint64_t PresentedFrames() {
  return R().presented;
}

}  // namespace core::detail
