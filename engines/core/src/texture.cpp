// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

#include "common/paths.h"
#include "frame_record.h"
#include "state.h"

namespace core {

using detail::S;

namespace detail {

TextureEntry* FindTexture(TextureId id) {
  auto& textures = S().run.textures;
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : &it->second;
}

void DestroyTextures() {
  StopScaledCopies();
  for (auto& [id, t] : S().run.textures)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

SDL_Surface* LoadSurface(std::string_view path) {
  std::filesystem::path resolved = common::ResolveRead(path);
  SDL_Surface* surface = IMG_Load(resolved.c_str());
  if (!surface)
    std::fprintf(stderr, "core: cannot load picture '%.*s': %s\n", static_cast<int>(path.size()),
                 path.data(), IMG_GetError());
  return surface;
}

}  // namespace detail

namespace {

// A member of the texture; zero for an unknown id.
template <typename T>
T Get(TextureId id, T detail::TextureEntry::*member) {
  const auto* t = detail::FindTexture(id);
  return t ? t->*member : T{};
}

// Every pixel of the ARGB8888 surface has alpha 255.
bool Opaque(SDL_Surface* argb) {
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  return opaque;
}

// The ARGB8888 pixels as a surface that borrows them.
SDL_Surface* BorrowPixels(const std::uint32_t* argb, int width, int height) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height, 32,
                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

SDL_Surface* ConvertToArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

void ApplyColourKey(SDL_Surface* argb, std::uint32_t rgb) {
  if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_LockSurface(argb);
  rgb &= 0xFFFFFF;
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                 y * argb->pitch);
    // Only the alpha goes: the colour stays, so filtered edges do not darken.
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] & 0xFFFFFF) == rgb) row[x] &= 0x00FFFFFF;
  }
  SDL_UnlockSurface(argb);
}

void ApplyMask(SDL_Surface* argb, SDL_Surface* mask) {
  if (!argb || !mask || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  SDL_Surface* m = ConvertToArgb(mask);
  if (!m) return;
  SDL_LockSurface(argb);
  SDL_LockSurface(m);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                 y * argb->pitch);
    int my = static_cast<int>(static_cast<std::int64_t>(y) * m->h / argb->h);
    auto* mrow = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(m->pixels) + my * m->pitch);
    for (int x = 0; x < argb->w; ++x) {
      int mx = static_cast<int>(static_cast<std::int64_t>(x) * m->w / argb->w);
      std::uint32_t mp = mrow[mx];
      // Brightness with weights summing to 256, so white gives exactly 255.
      std::uint32_t bright =
          (((mp >> 16) & 0xFF) * 77 + ((mp >> 8) & 0xFF) * 150 + (mp & 0xFF) * 29 + 128) >> 8;
      std::uint32_t a = (row[x] >> 24) * bright;
      a = (a + 127) / 255;
      row[x] = (row[x] & 0x00FFFFFF) | (a << 24);
    }
  }
  SDL_UnlockSurface(m);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(m);
}

TextureId CreateTexture(SDL_Surface* surface, const TextureOptions& options, SDL_Surface* mask) {
  auto& s = S();
  if (!s.run.renderer || !surface) return 0;
  SDL_Surface* argb = ConvertToArgb(surface);
  if (!argb) return 0;
  if (options.colour_key) ApplyColourKey(argb, *options.colour_key);
  if (mask) {
    ApplyMask(argb, mask);
  } else if (!options.mask_path.empty()) {
    if (SDL_Surface* m = detail::LoadSurface(options.mask_path)) {
      ApplyMask(argb, m);
      SDL_FreeSurface(m);
    }
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(s.run.renderer, argb);
  int w = argb->w, h = argb->h;
  const bool opaque = Opaque(argb);
  SDL_FreeSurface(argb);
  if (!tex) {
    std::fprintf(stderr, "core: cannot create a texture: %s\n", SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, options.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  TextureId id = s.process.next_texture++;
  s.run.textures[id] = detail::TextureEntry{tex, w, h, 1, 1, 0, opaque};
  return id;
}

TextureId LoadTexture(std::string_view path, const TextureOptions& options) {
  if (!S().run.renderer) {
    std::fprintf(stderr, "core: '%.*s' loaded before the window exists\n",
                 static_cast<int>(path.size()), path.data());
    return 0;
  }
  SDL_Surface* surface = detail::LoadSurface(path);
  if (!surface) return 0;
  TextureId id = CreateTexture(surface, options);
  SDL_FreeSurface(surface);
  return id;
}

TextureId CreateTextureFromPixels(int width, int height, const std::uint32_t* argb,
                                  const TextureOptions& options) {
  if (width <= 0 || height <= 0 || !argb) return 0;
  SDL_Surface* surface = BorrowPixels(argb, width, height);
  if (!surface) return 0;
  TextureId id = CreateTexture(surface, options);
  SDL_FreeSurface(surface);
  return id;
}

bool UpdateTexture(TextureId id, const std::uint32_t* argb) {
  auto* t = detail::FindTexture(id);
  if (!t || !argb) return false;
  // Draws recorded earlier in this frame show the old pixels.
  detail::FlushTextureUse(id);
  detail::ForgetScaledCopies(id);
  SDL_Surface* surface = BorrowPixels(argb, t->width, t->height);
  if (!surface) return false;
  t->opaque = Opaque(surface);
  Uint32 format = 0;
  SDL_QueryTexture(t->texture, &format, nullptr, nullptr, nullptr);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
  SDL_FreeSurface(surface);
  if (!converted) return false;
  bool ok = SDL_UpdateTexture(t->texture, nullptr, converted->pixels, converted->pitch) == 0;
  SDL_FreeSurface(converted);
  ++t->version;
  return ok;
}

void FreeTexture(TextureId id) {
  auto* t = detail::FindTexture(id);
  if (!t) return;
  detail::FlushTextureUse(id);
  detail::ForgetScaledCopies(id);
  if (t->texture) SDL_DestroyTexture(t->texture);
  S().run.textures.erase(id);
}

bool TextureExists(TextureId id) {
  return detail::FindTexture(id) != nullptr;
}

int TextureWidth(TextureId id) {
  return Get(id, &detail::TextureEntry::width);
}

int TextureHeight(TextureId id) {
  return Get(id, &detail::TextureEntry::height);
}

void SetFrameSize(TextureId id, int frame_width, int frame_height) {
  auto* t = detail::FindTexture(id);
  if (!t || frame_width <= 0 || frame_height <= 0) return;
  t->columns = std::max(1, t->width / frame_width);
  t->rows = std::max(1, t->height / frame_height);
}

void SetFrameGrid(TextureId id, int columns, int rows) {
  auto* t = detail::FindTexture(id);
  if (!t) return;
  t->columns = std::max(1, columns);
  t->rows = std::max(1, rows);
}

int FrameColumns(TextureId id) {
  return Get(id, &detail::TextureEntry::columns);
}

int FrameRows(TextureId id) {
  return Get(id, &detail::TextureEntry::rows);
}

SDL_Texture* SdlTexture(TextureId id) {
  return Get(id, &detail::TextureEntry::texture);
}

}  // namespace core
