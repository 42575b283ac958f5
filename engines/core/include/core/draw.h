// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing into the core's renderer: sprites, tiles, rectangles, lines, free textured
// triangles, text (font.h), blending, a transform stack and a 2-D camera.
//
// Every vertex goes through: camera (when enabled) * transform stack top. Positions are
// logical window pixels, (0, 0) top-left, y down; angles are degrees, clockwise on
// screen. Colours carry their own alpha; the "current colour" below is state that the
// layers with immediate-mode calls (colour, then lines/quads) read and pass on: drawing
// calls do not apply it by themselves.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/texture.h"

namespace core {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  static constexpr Color Rgb(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), alpha};
  }
  friend bool operator==(const Color&, const Color&) = default;
};
// Component-wise product (255 = 1), e.g. a tint times the current colour.
Color Modulate(Color a, Color b);

enum class Blend { kAlpha, kAdd };  // kAdd: destination + source * alpha
void SetBlend(Blend blend);
Blend CurrentBlend();

void SetColor(Color color);  // the current colour (default opaque white)
Color CurrentColor();

void SetClearColor(std::uint32_t rgb);
void Clear();  // whole target to the clear colour, ignoring transforms

// ---------------------------------------------------------------------------------------
// Transforms

void PushTransform();
void PopTransform();  // popping the last level resets it to identity
void ResetTransform();
void Translate(float dx, float dy);
void Rotate(float degrees);
void Scale(float sx, float sy);

struct Camera {
  float x = 0, y = 0;            // the world point shown at the window's top-left
  float zoom_x = 1, zoom_y = 1;  // about the window's centre
  float angle = 0;               // degrees, about the window's centre
  bool enabled = false;
};
void SetCamera(const Camera& camera);
Camera GetCamera();

// Maps a point through camera and transform (what a vertex at (x, y) lands on).
void TransformPoint(float x, float y, float* out_x, float* out_y);

// ---------------------------------------------------------------------------------------
// Sprites and shapes

struct SpriteOptions {
  int frame = -1;   // -1: the whole texture; else a frame of its grid (0 first)
  float angle = 0;  // about the centre of the drawn rectangle
  Color color{};    // tint and opacity
  bool flip_x = false, flip_y = false;
};
// The texture (or frame) stretched over (x, y, w, h). A frame outside the grid or an
// unknown texture draws nothing.
void DrawSprite(TextureId tex, float x, float y, float w, float h,
                const SpriteOptions& options = {});
// Part of a texture in texture pixels (sx, sy, sw, sh) stretched over (x, y, w, h).
void DrawRegion(TextureId tex, float sx, float sy, float sw, float sh, float x, float y, float w,
                float h, const SpriteOptions& options = {});
// `columns` x `rows` copies of the texture (or frame), each tile_w x tile_h, from (x, y).
void DrawTiled(TextureId tex, float x, float y, float tile_w, float tile_h, int columns, int rows,
               const SpriteOptions& options = {});

void FillRect(float x, float y, float w, float h, Color color);
// The outline lies inside (x, y, w, h).
void OutlineRect(float x, float y, float w, float h, Color color, float width = 1);
// Integer ends light the pixels they name, as OpenGL lines do.
void DrawLine(float x1, float y1, float x2, float y2, Color color, float width = 1);

struct Vertex {
  float x = 0, y = 0;
  float u = 0, v = 0;  // 0..1 across the texture
  Color color{};
};
// Triangles (count a multiple of 3); tex 0 for plain colour.
void DrawTriangles(TextureId tex, const Vertex* vertices, int count);
// A quadrilateral, corners in order around it.
void DrawQuad(TextureId tex, const Vertex (&corners)[4]);

// ---------------------------------------------------------------------------------------
// Reading back

// The pixels drawn so far in this frame, 0xAARRGGBB row by row; empty when not open.
std::vector<std::uint32_t> ReadPixels(int* width, int* height);
// Writes pixels as a PNG (atomically).
bool SavePixelsPng(const std::filesystem::path& path, int width, int height,
                   const std::vector<std::uint32_t>& argb);
bool SaveScreenshotPng(const std::filesystem::path& path);  // ReadPixels + SavePixelsPng
// Runs `callback` in the loop once the next frame is drawn, before it is presented
// (where ReadPixels sees the whole frame on every renderer).
void RequestCapture(std::function<void()> callback);

}  // namespace core
