// SPDX-License-Identifier: GPL-3.0-or-later
// Textures, sprites, rectangles, tile maps and the camera.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "state.h"
#include "zengl/zengl_exports.h"

namespace zengl {
namespace {

// Records handed to the game; they outlive every run of the loop.
std::deque<zglTTexture>& Textures() {
  // A deque keeps its elements in place when it grows at the end, so the pointers already given to
  // the game stay valid as more textures load; a vector would move them.
  static std::deque<zglTTexture> textures;
  return textures;
}

core::Color Tint(std::uint8_t alpha, std::uint32_t fx) {
  // Without ZGL_FX_BLEND the alpha argument is dropped: 110 with fx 0 draws at 255.
  return core::Color::Rgb(0xFFFFFF, (fx & ZGL_FX_BLEND) ? alpha : 255);
}

}  // namespace

core::TextureId TextureOf(const zglTTexture* tex) {
  return tex ? tex->id : 0;
}

// Copies the game's record afresh at each drawing call, because the game changes its fields
// without telling the engine.
void ApplyCamera() {
  const zglTCamera2D* c = S().camera;
  if (!c) {
    core::SetCamera({});
    return;
  }
  core::SetCamera({.x = c->x,
                   .y = c->y,
                   .zoom_x = c->zoomX,
                   .zoom_y = c->zoomY,
                   .angle = c->angle,
                   .enabled = true});
}

// Callers run ApplyCamera first, since the centre is transformed with the camera the core
// currently holds.
bool WorthDrawing(float x, float y, float w, float h, float angle) {
  if (!S().clip) return true;
  // The window-space circle around the turned rectangle.
  float cx = 0, cy = 0;
  core::TransformPoint(x + w / 2, y + h / 2, &cx, &cy);
  float zoom = 1;
  if (const zglTCamera2D* c = S().camera) zoom = std::max(std::fabs(c->zoomX), std::fabs(c->zoomY));
  // At zoom 1 a 48 x 48 sprite gets r = 24 unturned and about 33.9 turned, when a corner may point
  // along an axis. The larger zoom serves both axes.
  float r = (angle == 0 ? std::max(std::fabs(w), std::fabs(h)) : std::hypot(w, h)) / 2 * zoom;
  auto screen = core::GetScreenOptions();
  // Strict comparisons skip what only touches the edge: cx = -24 with r = 24 gives 0 and is not
  // drawn.
  return cx + r > 0 && cy + r > 0 && cx - r < screen.width && cy - r < screen.height;
}

}  // namespace zengl

using zengl::S;

zglPTexture tex_LoadFromFile(const char* file, std::uint32_t colorKey, std::uint32_t flags) {
  core::TextureOptions options;
  // The "no key" value has its top byte set, so it differs from a black key of 0x000000; the mask
  // keeps only the colour.
  if (colorKey != ZGL_TEX_NO_COLORKEY) options.colour_key = colorKey & 0xFFFFFF;
  options.smooth = (flags & ZGL_TEX_FILTER_LINEAR) != 0;
  core::TextureId id = core::LoadTexture(file ? file : "", options);
  int w = core::TextureWidth(id), h = core::TextureHeight(id);
  return &zengl::Textures().emplace_back(zglTTexture{id, w, h, w, h, flags});
}

void tex_SetFrameSize(zglPTexture tex, std::uint16_t frameWidth, std::uint16_t frameHeight) {
  // A zero size is ignored and the earlier frame size stays.
  if (!tex || frameWidth == 0 || frameHeight == 0) return;
  tex->frameWidth = frameWidth;
  tex->frameHeight = frameHeight;
  core::SetFrameSize(tex->id, frameWidth, frameHeight);
}

void ssprite2d_Draw(zglPTexture tex, float x, float y, float w, float h, float angle,
                    std::uint8_t alpha, std::uint32_t fx) {
  zengl::ApplyCamera();
  if (!zengl::WorthDrawing(x, y, w, h, angle)) return;
  core::DrawSprite(zengl::TextureOf(tex), x, y, w, h,
                   {.angle = angle, .color = zengl::Tint(alpha, fx)});
}

void asprite2d_Draw(zglPTexture tex, float x, float y, float w, float h, float angle,
                    std::uint16_t frame, std::uint8_t alpha, std::uint32_t fx) {
  core::TextureId id = zengl::TextureOf(tex);
  int frames = core::FrameColumns(id) * core::FrameRows(id);
  // Must come before the clamp below, whose upper bound may not be less than 1. On a sheet of 4,
  // frame 0 gives index 0 and frame 9 gives index 3.
  if (frames <= 0) return;
  zengl::ApplyCamera();
  if (!zengl::WorthDrawing(x, y, w, h, angle)) return;
  // Frame 0 (a button before its first update) and numbers past the sheet show its
  // nearest frame rather than a hole.
  int index = std::clamp(static_cast<int>(frame), 1, frames) - 1;
  core::DrawSprite(id, x, y, w, h,
                   {.frame = index, .angle = angle, .color = zengl::Tint(alpha, fx)});
}

void pr2d_Rect(float x, float y, float w, float h, std::uint32_t color, std::uint8_t alpha,
               std::uint32_t flags) {
  zengl::ApplyCamera();
  if (!zengl::WorthDrawing(x, y, w, h, 0)) return;
  auto c = core::Color::Rgb(color, alpha);
  if (flags & ZGL_PR2D_FILL)
    core::FillRect(x, y, w, h, c);
  else
    core::OutlineRect(x, y, w, h, c);
}

void tiles2d_Draw(zglPTexture tex, float x, float y, const zglTTiles2D* tiles) {
  core::TextureId id = zengl::TextureOf(tex);
  if (!tiles || !tiles->tiles || tiles->countX <= 0 || tiles->countY <= 0) return;
  int frames = core::FrameColumns(id) * core::FrameRows(id);
  if (frames <= 0) return;
  zengl::ApplyCamera();
  const float tw = tiles->sizeW, th = tiles->sizeH;
  for (int i = 0; i < tiles->countX; ++i) {
    float tx = x + static_cast<float>(i) * tw;
    // Tests a whole column at once, with half its longer side as radius. For 83 columns of ten
    // 24-pixel tiles, camera x 864 and a 640-wide window, r is 120 and columns 31 to 67 are drawn.
    if (!zengl::WorthDrawing(tx, y, tw, th * static_cast<float>(tiles->countY), 0)) continue;
    for (int j = 0; j < tiles->countY; ++j) {
      // Tiles are stored column by column: with countY 10, column 2, row 3 is element 23.
      std::int32_t frame = tiles->tiles[static_cast<std::size_t>(i) * tiles->countY + j];
      // Unlike asprite2d_Draw, a number past the sheet leaves the place empty instead of showing
      // the nearest frame.
      if (frame < 1 || frame > frames) continue;
      core::DrawSprite(id, tx, y + static_cast<float>(j) * th, tw, th, {.frame = frame - 1});
    }
  }
}

void cam2d_Set(zglPCamera2D camera) {
  // Keeps the pointer, not a copy, so the record must live until another camera or null is set.
  S().camera = camera;
  zengl::ApplyCamera();
}

// The renderer under the core collects its own batches; these mark the frame's drawing
// and keep the game's camera applied to everything between them.
void batch2d_Begin() {
  zengl::ApplyCamera();
}

// Nothing is flushed or reset here; the draw calls also work outside a pair, as each applies the
// camera itself.
void batch2d_End() {}
