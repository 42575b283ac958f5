// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_record.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "state.h"

namespace core::detail {

namespace {

// Collects a frame's drawing as commands and decides at its end how much of it reaches the screen.
// The Record functions append to the record in S().frame, and FlushFrame replays through
// RenderCommand whatever has not been sent yet. FinishFrame then skips the frame, presents only
// the changes or presents it whole. PresentRendered moves a self-contained record into
// S().run.last, which the next frame is compared with. Two flags overrule the comparison:
// frame.forced, set once commands have been flushed, and process.frame_invalid, set by window
// events.
static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared byte for byte");

using Kind = DrawKind;

// Stricter than comparing floats by value: 0.0 and -0.0 differ, while a NaN equals its own copy.
bool SameBytes(const void* a, const void* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0;
}

}  // namespace

// Replays one command. `vertices` is the start of the record's whole array, and a geometry command
// finds its part through `first`.
void RenderCommand(SDL_Renderer* r, const DrawCommand& c, const SDL_Vertex* vertices) {
  switch (c.kind) {
    case Kind::kClear:
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      // Alpha is fixed at 255, whatever the recorded colour holds.
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, 255);
      SDL_RenderClear(r);
      break;
    case Kind::kCopy: {
      SDL_Rect src;
      SDL_FRect dst;
      SDL_Texture* from = CopySource(c, &src, &dst);
      if (!from) break;
      // Blending an opaque picture at full opacity gives its own pixels: a copy does too.
      bool plain = !c.ex && c.opaque && c.blend == SDL_BLENDMODE_BLEND && c.color.a == 255 &&
                   S().run.scaled.enabled;
      SDL_SetTextureBlendMode(from, plain ? SDL_BLENDMODE_NONE : c.blend);
      SDL_SetTextureColorMod(from, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(from, c.color.a);
      if (c.ex)
        SDL_RenderCopyExF(r, from, &src, &dst, c.angle, nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
      else
        SDL_RenderCopyF(r, from, &src, &dst);
      // Colour and alpha modulation belong to the texture, not to the call, so left in place they
      // would tint a later draw that sets none.
      SDL_SetTextureColorMod(from, 255, 255, 255);
      SDL_SetTextureAlphaMod(from, 255);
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
      SDL_Texture* texture = nullptr;
      if (c.texture) {
        texture = SourcePixels(c);
        if (!texture) break;
        SDL_SetTextureBlendMode(texture, c.blend);
      } else {
        // Without a texture, SDL takes the blending of geometry from the renderer's draw mode.
        SDL_SetRenderDrawBlendMode(r, c.blend);
      }
      // Without indices SDL reads the vertices three by three, as separate triangles.
      SDL_RenderGeometry(r, texture, vertices + c.first, static_cast<int>(c.count),
                         c.quad ? kQuadIndices : nullptr, c.quad ? 6 : 0);
      break;
    }
  }
}

// A command without a pointer has its pixels looked up by id at this moment, since they may have
// been let go after recording.
SDL_Texture* SourcePixels(const DrawCommand& c) {
  return c.sdl ? c.sdl : DrawnPixels(c.texture);
}

namespace {

// The reference holds until the next Append, which may move the commands.
DrawCommand& Append(Kind kind, SDL_BlendMode blend) {
  auto& cmd = S().frame.record.commands.emplace_back();
  cmd.kind = kind;
  cmd.blend = blend;
  return cmd;
}

// Ends a frame that goes to the screen. With `partly`, PresentChanges has already rendered and
// presented it, so only the bookkeeping is left. The flag above is cleared before rendering, so an
// event that arrives during the present still counts for the next frame.
void PresentRendered(bool partly = false) {
  auto& s = S();
  // Whatever exposed or resized the window before now is answered by this picture.
  s.process.frame_invalid = false;
  if (!partly) {
    FlushFrame();
    if (auto* r = s.run.renderer) SDL_RenderPresent(r);
  }
  ++s.process.presented;
  AgeScaledCopies();
  ReturnFreedMemory();
  // A frame that drew over the previous picture cannot stand for itself next time.
  s.run.last_valid = s.frame.record.self_contained;
  if (s.run.last_valid) s.run.last = std::move(s.frame.record);
  // Also clears `forced` and whatever the move left in the record.
  s.frame = {};
}

// SDL calls this as events arrive, before the program polls them, and ignores the result of a
// watch.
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
    // After a reset, what was rendered earlier may be lost, so the old picture cannot be kept.
    InvalidateFrame();
  }
  return 0;
}

}  // namespace

namespace {

// The rectangle SDL's software renderer fills or copies to: it truncates x, y, w and h.
bool SameWholePixels(const float (&a)[4], const float (&b)[4]) {
  for (int i = 0; i < 4; ++i) {
    // The negated test also catches NaN. Such values cannot be converted to an integer reliably,
    // so the whole rectangle is compared by its bytes instead.
    if (!(std::fabs(a[i]) < 1e9f) || !(std::fabs(b[i]) < 1e9f)) return SameBytes(a, b, sizeof a);
    // Truncation goes towards zero: 10.2 and 10.9 both give 10, and -0.5 and 0.5 both give 0.
    if (static_cast<long long>(a[i]) != static_cast<long long>(b[i])) return false;
  }
  return true;
}

}  // namespace

// The id and version together stand for the pixels: a texture whose version moved on counts as
// different even when every rectangle matches.
bool SameArguments(const DrawCommand& a, const DrawCommand& b, bool whole_pixels) {
  if (a.kind != b.kind || a.blend != b.blend || a.texture != b.texture || a.version != b.version ||
      !(a.color == b.color))
    return false;
  switch (a.kind) {
    case Kind::kClear:
      return true;
    case Kind::kCopy:
      if (a.ex != b.ex || a.flip != b.flip || !SameBytes(a.src, b.src, sizeof a.src) ||
          !SameBytes(&a.angle, &b.angle, sizeof a.angle))
        return false;
      // A turned copy turns about the centre of the rectangle as given.
      return whole_pixels && !a.ex ? SameWholePixels(a.dst, b.dst)
                                   : SameBytes(a.dst, b.dst, sizeof a.dst);
    case Kind::kFill:
      return whole_pixels ? SameWholePixels(a.dst, b.dst) : SameBytes(a.dst, b.dst, sizeof a.dst);
    case Kind::kGeometry:
      // Equal ranges say nothing about the vertices themselves; FrameRecord::Same compares those.
      return a.quad == b.quad && a.first == b.first && a.count == b.count;
  }
  return false;
}

bool FrameRecord::Same(const FrameRecord& o, bool whole_pixels) const {
  // Equal sizes are settled first, because the steps below index both records with one count.
  if (commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
      self_contained != o.self_contained)
    return false;
  if (!vertices.empty() &&
      !SameBytes(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)))
    return false;
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (!SameArguments(commands[i], o.commands[i], whole_pixels)) return false;
  return true;
}

bool FrameRecord::operator==(const FrameRecord& o) const {
  return Same(o, false);
}

bool DrawsWholePixels() {
  SDL_Renderer* r = S().run.renderer;
  if (!r || !S().run.scaled.enabled) return false;
  float scale_x = 0, scale_y = 0;
  SDL_RenderGetScale(r, &scale_x, &scale_y);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(r, &viewport);
  // Any scale or offset would move the edges before they are truncated, and rectangles that
  // truncate alike here could then land on different pixels.
  return scale_x == 1.0f && scale_y == 1.0f && viewport.x == 0 && viewport.y == 0;
}

void RecordClear(Color color) {
  // Everything recorded before is painted over: only what follows makes the picture.
  auto& record = S().frame.record;
  // This also empties the vertices and sets `rendered` back to 0, so the clear itself is sent.
  // `forced` lies outside the record and stays: a frame flushed before its clear is still
  // presented.
  record = {};
  record.self_contained = true;
  Append(Kind::kClear, SDL_BLENDMODE_NONE).color = color;
}

void RecordCopy(TextureId id, const TextureEntry& t, SDL_BlendMode blend, Color mod,
                const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, bool ex) {
  auto& c = Append(Kind::kCopy, blend);
  c.texture = id;
  c.version = t.version;
  c.opaque = t.opaque;
  c.linear = LinearlyScaled(t);
  // A texture with a source may let its pixels go, so no pointer to them is kept.
  if (!t.source) c.sdl = t.texture;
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
  auto& rec = S().frame.record;
  auto& c = Append(Kind::kGeometry, blend);
  if (t) {
    c.texture = id;
    c.version = t->version;
    if (!t->source) c.sdl = t->texture;
  }
  c.quad = quad;
  // Taken before the vertices are added: with 6 already held, a quad gets first 6 and count 4. The
  // caller's vertices are copied and need not outlive the call.
  c.first = static_cast<std::uint32_t>(rec.vertices.size());
  c.count = static_cast<std::uint32_t>(count);
  rec.vertices.insert(rec.vertices.end(), vertices, vertices + count);
}

void FlushFrame() {
  auto& s = S();
  auto* r = s.run.renderer;
  auto& record = s.frame.record;
  auto& cmds = record.commands;
  if (!r || record.rendered == cmds.size()) return;
  // Sends only the tail: with 10 commands of which 4 are rendered, numbers 4 to 9 go out.
  for (std::size_t i = record.rendered; i < cmds.size(); ++i)
    RenderCommand(r, cmds[i], record.vertices.data());
  record.rendered = cmds.size();
  // The renderer's picture has now been drawn on, so the frame can no longer be skipped or
  // presented in part.
  s.frame.forced = true;
}

void FlushTextureUse(TextureId id) {
  auto& record = S().frame.record;
  auto& cmds = record.commands;
  for (std::size_t i = record.rendered; i < cmds.size(); ++i) {
    if (cmds[i].texture == id) {
      // Flushes everything pending, not just the commands with this texture, which keeps the
      // drawing order.
      FlushFrame();
      return;
    }
  }
}

bool FinishFrame() {
  auto& s = S();
  if (!s.process.frame_invalid && !s.frame.forced && s.run.last_valid &&
      s.frame.record.self_contained && s.frame.record.Same(s.run.last, DrawsWholePixels())) {
    // The record is dropped, and run.last goes on describing the screen.
    s.frame = {};
    return false;
  }
  // Only where this frame differs from the one on screen, when that can be told.
  bool partly = !s.process.frame_invalid && !s.frame.forced && s.run.last_valid &&
                s.frame.record.self_contained && PresentChanges(s.frame.record, s.run.last);
  // PresentChanges stands last in the condition because it draws: it may run only once the other
  // tests have passed. When it declines, nothing is rendered yet and the full path takes over.
  PresentRendered(partly);
  return true;
}

// Skips the comparison, but the record still becomes run.last when it is self-contained.
void PresentFrame() {
  PresentRendered();
}

void InvalidateFrame() {
  // Kept outside the frame, so resetting the frame does not lose the request; PresentRendered
  // clears it.
  S().process.frame_invalid = true;
}

void StartFrameRecord() {
  auto& s = S();
  // Makes the first frame go out whole, as no earlier picture can be relied on.
  s.process.frame_invalid = true;
  if (!s.run.watching) {
    SDL_AddEventWatch(WatchWindow, nullptr);
    s.run.watching = true;
  }
}

void StopFrameRecord() {
  auto& s = S();
  if (s.run.watching) SDL_DelEventWatch(WatchWindow, nullptr);
}

}  // namespace core::detail
