// SPDX-License-Identifier: GPL-3.0-or-later
// Scaled copies. SDL's software renderer scales a linear-filtered picture into a surface
// of the drawn size and then copies that with the draw's blending and tint; it does so
// again on every draw. A copy kept from the first time, made the same way (stretched
// with no blending into a surface of the picture's format), gives the same pixels for a
// plain copy.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame_record.h"
#include "state.h"

namespace core::detail {

namespace {

// Beside the pictures themselves: the backdrop of a 1024 x 768 window and its sprites.
constexpr std::size_t kCacheBytes = std::size_t{8} << 20;
// A copy not drawn for this many rendered frames is dropped.
constexpr std::uint64_t kUnusedFrames = 600;
// Copies are looked over every this many rendered frames.
constexpr std::uint64_t kAgeingFrames = 64;
// Of copies not drawn since they were last looked over, no more than this is kept: the
// sizes a growing picture went through, or what a screen left behind.
constexpr std::size_t kUnshownBytes = std::size_t{1} << 20;

ScaleCache& Cache() {
  return S().run.scaled;
}

using Copies = std::map<ScaledKey, ScaledCopy>;

void Drop(Copies::iterator it) {
  auto& cache = Cache();
  if (it->second.texture) {
    SDL_DestroyTexture(it->second.texture);
    NoteFreed(it->second.bytes);
  }
  cache.bytes -= it->second.bytes;
  cache.copies.erase(it);
}

// The least recently drawn copy of those last drawn before frame `before`; end() if none.
Copies::iterator Oldest(std::uint64_t before) {
  auto& copies = Cache().copies;
  auto oldest = copies.end();
  for (auto it = copies.begin(); it != copies.end(); ++it)
    if (it->second.texture && it->second.used < before &&
        (oldest == copies.end() || it->second.used < oldest->second.used))
      oldest = it;
  return oldest;
}

// Room for `bytes` more, the least recently drawn copies going first; none drawn in this
// frame goes.
bool MakeRoom(std::size_t bytes) {
  auto& cache = Cache();
  if (bytes > kCacheBytes) return false;
  while (cache.bytes + bytes > kCacheBytes) {
    auto oldest = Oldest(cache.frame);
    if (oldest == cache.copies.end()) return false;
    Drop(oldest);
  }
  return true;
}

// The picture scaled to the key's size by the renderer itself: as SDL's own intermediate
// surface, ARGB8888 and unblended.
SDL_Texture* MakeScaled(SDL_Renderer* r, SDL_Texture* from, const ScaledKey& key) {
  SDL_Texture* to = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      key.visible[2], key.visible[3]);
  if (!to) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(r);
  bool ok = SDL_SetRenderTarget(r, to) == 0;
  if (ok) {
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    const SDL_Rect src{key.src[0], key.src[1], key.src[2], key.src[3]};
    // Past the target's edges SDL scales the whole into a surface and copies the part
    // inside, as it does past the window's.
    const SDL_Rect dst{-key.visible[0], -key.visible[1], key.width, key.height};
    ok = SDL_RenderCopy(r, from, &src, &dst) == 0 && SDL_RenderFlush(r) == 0;
  }
  SDL_SetRenderTarget(r, target);
  if (!ok) {
    SDL_DestroyTexture(to);
    return nullptr;
  }
  return to;
}

}  // namespace

void StartScaledCopies(SDL_Renderer* renderer) {
  auto& cache = Cache();
  SDL_RendererInfo info{};
  cache.enabled = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                  std::strcmp(info.name, "software") == 0 &&
                  (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

void StopScaledCopies() {
  auto& cache = Cache();
  while (!cache.copies.empty()) Drop(cache.copies.begin());
}

void ForgetScaledCopies(TextureId id) {
  auto& copies = Cache().copies;
  for (auto it = copies.lower_bound(ScaledKey{.texture = id});
       it != copies.end() && it->first.texture == id;)
    Drop(it++);
}

namespace {

enum class Scaling { kNone, kKept, kOther };  // kKept: a scaled copy can stand for it

Scaling Classify(const DrawCommand& c, ScaledKey* key) {
  auto& s = S();
  SDL_Renderer* r = s.run.renderer;
  if (c.ex || !c.texture) return Scaling::kOther;
  // The size SDL draws at: whole pixels, truncated, where logical and output pixels agree.
  float scale_x = 0, scale_y = 0;
  SDL_RenderGetScale(r, &scale_x, &scale_y);
  if (scale_x != 1.0f || scale_y != 1.0f) return Scaling::kOther;
  *key = {c.texture,
          c.version,
          {c.src[0], c.src[1], c.src[2], c.src[3]},
          static_cast<int>(c.dst[2]),
          static_cast<int>(c.dst[3])};
  if (key->width == c.src[2] && key->height == c.src[3]) return Scaling::kNone;
  if (!s.run.scaled.enabled || key->width <= 0 || key->height <= 0) return Scaling::kOther;
  if (!c.linear) return Scaling::kOther;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(r, &out_w, &out_h);
  if (c.dst[0] >= out_w || c.dst[1] >= out_h || c.dst[0] + c.dst[2] <= 0 ||
      c.dst[1] + c.dst[3] <= 0 || !(std::fabs(c.dst[0]) < 1e8f) || !(std::fabs(c.dst[1]) < 1e8f))
    return Scaling::kOther;  // off the window: SDL draws nothing
  // Only a picture larger than the window is kept in part: the part depends on where it
  // lies, and a sprite sliding over an edge would want a new one every pixel.
  if (static_cast<long long>(key->width) * key->height <= static_cast<long long>(out_w) * out_h) {
    key->visible[2] = key->width, key->visible[3] = key->height;
    return Scaling::kKept;
  }
  const int x = static_cast<int>(c.dst[0]), y = static_cast<int>(c.dst[1]);
  const int x0 = std::max(0, -x), y0 = std::max(0, -y);
  const int x1 = std::min(key->width, out_w - x), y1 = std::min(key->height, out_h - y);
  if (x1 <= x0 || y1 <= y0) return Scaling::kOther;
  key->visible[0] = x0, key->visible[1] = y0, key->visible[2] = x1 - x0, key->visible[3] = y1 - y0;
  return Scaling::kKept;
}

// A plain copy that SDL leaves out, as it does one that misses the viewport: no pixels
// needed.
bool Missed(const DrawCommand& c) {
  SDL_Renderer* r = S().run.renderer;
  float scale_x = 0, scale_y = 0;
  SDL_RenderGetScale(r, &scale_x, &scale_y);
  if (c.ex || scale_x != 1.0f || scale_y != 1.0f) return false;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(r, &viewport);
  const SDL_FRect view{0, 0, static_cast<float>(viewport.w), static_cast<float>(viewport.h)};
  const SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
  return !SDL_HasIntersectionF(&dst, &view);
}

}  // namespace

bool CopiedUnscaled(const DrawCommand& c) {
  ScaledKey key;
  switch (Classify(c, &key)) {
    case Scaling::kNone:
      return true;
    case Scaling::kKept: {
      auto& copies = Cache().copies;
      auto it = copies.find(key);
      if (it == copies.end() || !it->second.texture) return false;
      it->second.used = Cache().frame;  // it is to be drawn: kept through this frame
      return true;
    }
    case Scaling::kOther:
      break;
  }
  return false;
}

SDL_Texture* CopySource(const DrawCommand& c, SDL_Rect* src, SDL_FRect* dst) {
  *src = {c.src[0], c.src[1], c.src[2], c.src[3]};
  *dst = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
  ScaledKey key;
  if (!Cache().enabled || Classify(c, &key) != Scaling::kKept)
    return Missed(c) ? nullptr : SourcePixels(c);
  auto& cache = Cache();
  auto [it, seen_first] = cache.copies.try_emplace(key);
  ScaledCopy& copy = it->second;
  const bool seen_before = !seen_first && copy.used < cache.frame;
  copy.used = cache.frame;
  if (!copy.texture) {
    // Made only for a picture drawn at this size in an earlier frame too.
    if (!seen_before) return SourcePixels(c);
    std::size_t bytes = static_cast<std::size_t>(key.visible[2]) * key.visible[3] * 4;
    if (!MakeRoom(bytes)) return SourcePixels(c);
    SDL_Texture* from = SourcePixels(c);
    if (!from) return nullptr;
    copy.texture = MakeScaled(S().run.renderer, from, key);
    if (!copy.texture) return from;
    copy.bytes = bytes;
    cache.bytes += bytes;
  }
  const int(&v)[4] = key.visible;
  *src = {0, 0, v[2], v[3]};
  *dst = {static_cast<float>(static_cast<int>(c.dst[0]) + v[0]),
          static_cast<float>(static_cast<int>(c.dst[1]) + v[1]), static_cast<float>(v[2]),
          static_cast<float>(v[3])};
  return copy.texture;
}

namespace {

// What the picture on screen shows counts as drawn in its frame, though a frame drawn only
// where it changed did not draw all of it again: its copies, and the pixels of what is
// drawn from them directly.
void KeepShown(const FrameRecord& shown, std::uint64_t frame) {
  auto& copies = Cache().copies;
  for (const DrawCommand& c : shown.commands) {
    if (!c.texture) continue;
    ScaledKey key;
    if (c.kind == DrawKind::kCopy) {
      if (Missed(c)) continue;
      if (Classify(c, &key) == Scaling::kKept) {
        auto it = copies.find(key);
        if (it != copies.end() && it->second.texture) {
          it->second.used = std::max(it->second.used, frame);
          continue;
        }
      }
    }
    if (c.sdl) continue;  // its pixels stay in any case
    if (TextureEntry* t = FindTexture(c.texture)) t->drawn = std::max(t->drawn, frame);
  }
}

}  // namespace

void AgeScaledCopies() {
  auto& cache = Cache();
  if (++cache.frame % kAgeingFrames != 0) return;
  // The frame just presented was drawn in the frame before the count went on.
  KeepShown(S().frame.record, cache.frame - 1);
  const std::uint64_t unshown = cache.frame - kAgeingFrames;
  std::size_t unshown_bytes = 0;
  for (auto it = cache.copies.begin(); it != cache.copies.end();) {
    if (it->second.used + kUnusedFrames < cache.frame) {
      Drop(it++);
      continue;
    }
    if (it->second.texture && it->second.used < unshown) unshown_bytes += it->second.bytes;
    ++it;
  }
  while (unshown_bytes > kUnshownBytes) {
    auto oldest = Oldest(unshown);
    if (oldest == cache.copies.end()) break;
    unshown_bytes -= oldest->second.bytes;
    Drop(oldest);
  }
  DropIdlePixels();
}

}  // namespace core::detail
