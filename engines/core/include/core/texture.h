// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Textures from JPG, PNG, GIF, TGA and BMP files, with an optional colour key or a mask
// picture, and frame grids.
//
// Textures are named by ids that are never reused within a process, so an id kept past
// FreeTexture() or Close() is harmless: drawing it draws nothing, asking for its size
// gives 0. Paths are written as the games write them ("Data\t.JPG") and resolved
// case-insensitively against the working directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;
struct SDL_Texture;

namespace core {

using TextureId = std::uint32_t;  // 0 = none

struct TextureOptions {
  // Pixels of exactly this 0xRRGGBB colour become fully transparent.
  std::optional<std::uint32_t> colour_key{};
  // A picture whose brightness becomes the texture's alpha (white opaque, black clear),
  // multiplied with the picture's own alpha. Stretched to the picture's size if it
  // differs. A missing mask is reported on stderr and the texture loads without it.
  std::string mask_path{};
  // Linear filtering when scaled or turned (GPU renderers); nearest otherwise.
  bool smooth = true;
};

// 0 (with a line on stderr) when the file is missing or cannot be decoded, or when the
// core is not open.
TextureId LoadTexture(std::string_view path, const TextureOptions& options = {});
// From a surface of any format (the surface stays the caller's). The mask, if any, is
// taken from `mask` (also the caller's) instead of options.mask_path.
TextureId CreateTexture(SDL_Surface* surface, const TextureOptions& options = {},
                        SDL_Surface* mask = nullptr);
// From 0xAARRGGBB pixels, row by row from the top.
TextureId CreateTextureFromPixels(int width, int height, const std::uint32_t* argb,
                                  const TextureOptions& options = {});
// Replaces all pixels (0xAARRGGBB, width x height of the texture, row by row), as they
// come: the colour key and mask of the texture's creation are not applied again.
bool UpdateTexture(TextureId id, const std::uint32_t* argb);
void FreeTexture(TextureId id);
bool TextureExists(TextureId id);

int TextureWidth(TextureId id);
int TextureHeight(TextureId id);

// Frame grid of a sheet: frames are numbered row by row from the top-left, the first
// frame is 0. A new texture is one frame (1 x 1).
void SetFrameSize(TextureId id, int frame_width, int frame_height);  // columns = w / fw
void SetFrameGrid(TextureId id, int columns, int rows);
int FrameColumns(TextureId id);
int FrameRows(TextureId id);

SDL_Texture* SdlTexture(TextureId id);  // null for an unknown id

// The picture processing behind LoadTexture, on 32-bit ARGB8888 surfaces.
void ApplyColourKey(SDL_Surface* argb, std::uint32_t rgb);
void ApplyMask(SDL_Surface* argb, SDL_Surface* mask);  // mask: any format
// A surface in ARGB8888 made from any surface (new; the caller frees it).
SDL_Surface* ConvertToArgb(SDL_Surface* surface);

}  // namespace core
