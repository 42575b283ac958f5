// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/draw.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/files.h"
#include "frame_record.h"
#include "state.h"

namespace core {

using detail::Affine;
using detail::S;

namespace {

// Turns sprite, rectangle, line and triangle calls into records for the current frame through the
// detail::Record functions. Positions first go through CurrentMatrix, which joins the top of the
// transform stack with the camera. While that matrix keeps rectangles upright and unmirrored,
// sprites and rectangles are recorded as copies and fills; otherwise their corners are worked out
// here and recorded as geometry. Blend mode, camera and stack are shared state read at the moment
// of each draw, so they must be set beforehand. Reading pixels back flushes the recorded frame
// first, and screenshots build on that.
constexpr float kPi = 3.14159265358979f;

// Positive angles turn clockwise on screen because y points down: at 90 degrees the point (1, 0)
// lands on (0, 1).
Affine RotationDeg(float deg) {
  float r = deg * kPi / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, 0, 0};
}

Affine Translation(float x, float y) {
  return {1, 0, 0, 1, x, y};
}

detail::WindowRun::Draw& Draw() {
  return S().run.draw;
}

SDL_BlendMode SdlBlend() {
  return Draw().blend == Blend::kAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// Quad given by its four corners in local coordinates, clockwise from top-left, with
// texture coordinates (0..1); goes through the current matrix.
void Geometry(TextureId id, const detail::TextureEntry* tex, const float (&xy)[8],
              const float (&uv)[8], Color color) {
  Affine m = detail::CurrentMatrix();
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    m.Apply(xy[2 * i], xy[2 * i + 1], &v[i].position.x, &v[i].position.y);
    v[i].color = ToSdl(color);
    v[i].tex_coord = {uv[2 * i], uv[2 * i + 1]};
  }
  detail::RecordGeometry(id, tex, SdlBlend(), v, 4, true);
}

// The rectangle is still a rectangle on screen, not mirrored: SDL's own copy calls can
// draw it (exact and fast on every renderer).
bool PlainMatrix(const Affine& m) {
  return m.AxisAligned() && m.a > 0 && m.d > 0;
}

}  // namespace

namespace detail {

// The stack's matrix acts first and the camera second. The camera moves its target to the origin,
// zooms, turns by the opposite angle, then moves back to the screen centre, so zoom and rotation
// pivot there. On an 800x600 screen with camera x = 100 and zoom 2, the point (500, 300) lands on
// the centre (400, 300) and (510, 300) on (420, 300).
Affine CurrentMatrix() {
  auto& draw = S().run.draw;
  const Affine& top = draw.transforms.back();
  if (!draw.camera.enabled) return top;
  const Camera& c = draw.camera;
  const ScreenOptions& screen = S().process.screen;
  float cx = screen.width * 0.5f, cy = screen.height * 0.5f;
  Affine cam = Translation(-cx - c.x, -cy - c.y);
  cam = Affine{c.zoom_x, 0, 0, c.zoom_y, 0, 0} * cam;
  if (c.angle != 0) cam = RotationDeg(-c.angle) * cam;
  cam = Translation(cx, cy) * cam;
  return cam * top;
}

}  // namespace detail

// Adding 127 before dividing rounds to the nearest value, and 255 leaves the other factor
// unchanged. For example, 100 and 130 give 13127 / 255 = 51, where plain truncation would give 50.
Color Modulate(Color a, Color b) {
  auto mul = [](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>((x * y + 127) / 255);
  };
  return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

void SetBlend(Blend blend) {
  Draw().blend = blend;
}
Blend CurrentBlend() {
  return Draw().blend;
}
// Kept for CurrentColor to hand back; the drawing functions here take their colour as an argument
// or from SpriteOptions.
void SetColor(Color color) {
  Draw().color = color;
}
Color CurrentColor() {
  return Draw().color;
}
void SetClearColor(std::uint32_t rgb) {
  Draw().clear_rgb = rgb & 0xFFFFFF;
}

void Clear() {
  auto& s = S();
  if (!s.run.renderer) return;
  detail::RecordClear(Color::Rgb(s.run.draw.clear_rgb));
}

// Duplicates the top, so later changes build on the current transform and PopTransform restores
// it.
void PushTransform() {
  Draw().transforms.push_back(Draw().transforms.back());
}

void PopTransform() {
  auto& t = Draw().transforms;
  // The stack must never become empty, since CurrentMatrix and the transform calls read its back.
  // A pop without a matching push therefore resets the last entry to identity.
  if (t.size() > 1)
    t.pop_back();
  else
    t.back() = Affine{};
}

void ResetTransform() {
  Draw().transforms.assign(1, Affine{});
}
// Multiplying on the right makes the newest step act first on the coordinates, in the already
// transformed space. Translate(100, 0) followed by Scale(2, 2) sends (10, 0) to (120, 0).
void Translate(float dx, float dy) {
  Draw().transforms.back() = Draw().transforms.back() * Translation(dx, dy);
}
void Rotate(float degrees) {
  Draw().transforms.back() = Draw().transforms.back() * RotationDeg(degrees);
}
void Scale(float sx, float sy) {
  Draw().transforms.back() = Draw().transforms.back() * Affine{sx, 0, 0, sy, 0, 0};
}

void SetCamera(const Camera& camera) {
  Draw().camera = camera;
}
Camera GetCamera() {
  return Draw().camera;
}

void TransformPoint(float x, float y, float* out_x, float* out_y) {
  detail::CurrentMatrix().Apply(x, y, out_x, out_y);
}

void DrawRegion(TextureId id, float sx, float sy, float sw, float sh, float x, float y, float w,
                float h, const SpriteOptions& o) {
  auto& s = S();
  auto* t = detail::FindTexture(id);
  // A source area must be positive, but a target width or height may be negative; only zero is
  // rejected.
  if (!s.run.renderer || !t || sw <= 0 || sh <= 0 || w == 0 || h == 0) return;
  Affine m = detail::CurrentMatrix();
  if (PlainMatrix(m)) {
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    float dx, dy;
    m.Apply(x, y, &dx, &dy);
    SDL_FRect dst{dx, dy, w * m.a, h * m.d};
    // A negative size extends left of or above the given point, so the rectangle is rewritten with
    // a positive size over the same area: x = 100, w = -20 becomes x = 80, w = 20.
    if (dst.w < 0) dst = {dst.x + dst.w, dst.y, -dst.w, dst.h};
    if (dst.h < 0) dst = {dst.x, dst.y + dst.h, dst.w, -dst.h};
    int flip = (o.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (o.flip_y ? SDL_FLIP_VERTICAL : 0);
    detail::RecordCopy(id, *t, SdlBlend(), o.color, src, dst, o.angle, flip,
                       o.angle != 0 || flip != 0);
    return;
  }
  // Turned or mirrored by the transform stack or camera: free geometry.
  float u0 = sx / t->width, v0 = sy / t->height;
  float u1 = (sx + sw) / t->width, v1 = (sy + sh) / t->height;
  // Swapping texture coordinates flips the image while the corners stay where they are.
  if (o.flip_x) std::swap(u0, u1);
  if (o.flip_y) std::swap(v0, v1);
  float cx = x + w / 2, cy = y + h / 2;
  float hw = w / 2, hh = h / 2;
  float xy[8] = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
  // The sprite's own angle turns the corners about the target's centre before Geometry applies the
  // matrix, so both rotations combine.
  float r = o.angle * kPi / 180.0f, c = std::cos(r), sn = std::sin(r);
  for (int i = 0; i < 4; ++i) {
    float px = xy[2 * i], py = xy[2 * i + 1];
    xy[2 * i] = cx + px * c - py * sn;
    xy[2 * i + 1] = cy + px * sn + py * c;
  }
  float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  Geometry(id, t, xy, uv, o.color);
}

void DrawSprite(TextureId id, float x, float y, float w, float h, const SpriteOptions& o) {
  auto* t = detail::FindTexture(id);
  if (!t) return;
  if (o.frame < 0) {
    DrawRegion(id, 0, 0, static_cast<float>(t->width), static_cast<float>(t->height), x, y, w, h,
               o);
    return;
  }
  // Frames past the grid draw nothing. A grid with zero columns or rows also stops here, before
  // the divisions below.
  if (o.frame >= t->columns * t->rows) return;
  // Frames count left to right, then down. In a 128x64 texture with 4 columns and 2 rows, a frame
  // is 32x32 and frame 5 starts at (32, 32).
  int fw = t->width / t->columns, fh = t->height / t->rows;
  int col = o.frame % t->columns, row = o.frame / t->columns;
  DrawRegion(id, static_cast<float>(col * fw), static_cast<float>(row * fh), static_cast<float>(fw),
             static_cast<float>(fh), x, y, w, h, o);
}

void DrawTiled(TextureId id, float x, float y, float tile_w, float tile_h, int columns, int rows,
               const SpriteOptions& o) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      DrawSprite(id, x + c * tile_w, y + r * tile_h, tile_w, tile_h, o);
}

void FillRect(float x, float y, float w, float h, Color color) {
  auto& s = S();
  if (!s.run.renderer || w == 0 || h == 0) return;
  Affine m = detail::CurrentMatrix();
  if (PlainMatrix(m)) {
    float dx, dy;
    m.Apply(x, y, &dx, &dy);
    SDL_FRect r{dx, dy, w * m.a, h * m.d};
    if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
    detail::RecordFill(SdlBlend(), color, r);
    return;
  }
  float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  float uv[8] = {};
  Geometry(0, nullptr, xy, uv, color);
}

void OutlineRect(float x, float y, float w, float h, Color color, float width) {
  if (w <= 0 || h <= 0 || width <= 0) return;
  // Opposite strips would meet or overlap, so the whole rectangle is filled instead.
  if (2 * width >= w || 2 * width >= h) {
    FillRect(x, y, w, h, color);
    return;
  }
  // The border lies inside the rectangle, and the side strips leave out the corners so that
  // translucent colours are not blended twice. A 100x50 rectangle with width 5 gets two 100x5
  // strips and two 5x40 ones.
  FillRect(x, y, w, width, color);
  FillRect(x, y + h - width, w, width, color);
  FillRect(x, y + width, width, h - 2 * width, color);
  FillRect(x + w - width, y + width, width, h - 2 * width, color);
}

void DrawLine(float x1, float y1, float x2, float y2, Color color, float width) {
  if (width <= 0) return;
  // Through the pixel centres, each end extended by half a pixel so both end pixels
  // are lit.
  x1 += 0.5f, y1 += 0.5f, x2 += 0.5f, y2 += 0.5f;
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction; choosing the x axis avoids dividing by zero and yields
  // a mark one pixel long.
  if (len < 1e-6f) {
    dx = 1, dy = 0;
  } else {
    dx /= len, dy /= len;
  }
  float ex = dx * 0.5f, ey = dy * 0.5f;             // half a pixel along
  float nx = -dy * width / 2, ny = dx * width / 2;  // half the width across
  // Horizontal and vertical lines become rectangles, with min and max making the direction
  // irrelevant. From (10, 5) to (20, 5) with width 1, this fills x = 10, y = 5, 11 wide and 1
  // high, covering both end pixels.
  if (dx == 0 || dy == 0) {
    float ax = std::min(x1 - ex, x2 + ex) + std::min(nx, -nx);
    float bx = std::max(x1 - ex, x2 + ex) + std::max(nx, -nx);
    float ay = std::min(y1 - ey, y2 + ey) + std::min(ny, -ny);
    float by = std::max(y1 - ey, y2 + ey) + std::max(ny, -ny);
    FillRect(ax, ay, bx - ax, by - ay, color);
    return;
  }
  float xy[8] = {x1 - ex + nx, y1 - ey + ny, x2 + ex + nx, y2 + ey + ny,
                 x2 + ex - nx, y2 + ey - ny, x1 - ex - nx, y1 - ey - ny};
  float uv[8] = {};
  if (S().run.renderer) Geometry(0, nullptr, xy, uv, color);
}

void DrawTriangles(TextureId id, const Vertex* vertices, int count) {
  auto& s = S();
  if (!s.run.renderer || !vertices || count < 3) return;
  const detail::TextureEntry* tex = nullptr;
  // Id 0 means untextured triangles, while a non-zero id that cannot be found draws nothing.
  if (id != 0) {
    tex = detail::FindTexture(id);
    if (!tex) return;
  }
  Affine m = detail::CurrentMatrix();
  // Reused between calls to save allocations; the next call on the same thread overwrites its
  // contents.
  static thread_local std::vector<SDL_Vertex> v;
  // Leftover vertices that do not complete a triangle are dropped: 7 becomes 6.
  v.resize(static_cast<std::size_t>(count - count % 3));
  for (std::size_t i = 0; i < v.size(); ++i) {
    m.Apply(vertices[i].x, vertices[i].y, &v[i].position.x, &v[i].position.y);
    v[i].color = ToSdl(vertices[i].color);
    v[i].tex_coord = {vertices[i].u, vertices[i].v};
  }
  detail::RecordGeometry(id, tex, SdlBlend(), v.data(), static_cast<int>(v.size()), false);
}

// Splits the quad along the diagonal from c[0] to c[2], so the corners must be given in order
// around its edge.
void DrawQuad(TextureId id, const Vertex (&c)[4]) {
  const Vertex v[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
  DrawTriangles(id, v, 6);
}

// Returns rows from the top without padding, one ARGB value per pixel. On failure the vector is
// empty and both sizes are 0; either size pointer may be null.
std::vector<std::uint32_t> ReadPixels(int* width, int* height) {
  auto& s = S();
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  // What is recorded so far must be in the target before it can be read.
  detail::FlushFrame();
  if (s.run.renderer && SDL_GetRendererOutputSize(s.run.renderer, &w, &h) == 0 && w > 0 && h > 0) {
    pixels.resize(static_cast<std::size_t>(w) * h);
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(s.run.renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             w * 4) != 0) {
      pixels.clear();
      w = h = 0;
    }
  } else {
    w = h = 0;
  }
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

bool SavePixelsPng(const std::filesystem::path& path, int width, int height,
                   const std::vector<std::uint32_t>& argb) {
  if (width <= 0 || height <= 0 || argb.size() < static_cast<std::size_t>(width) * height)
    return false;
  // The surface borrows the pixels of argb instead of copying them, so argb must stay alive until
  // the surface is freed; freeing it leaves them untouched.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32,
                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  // A PNG never outgrows the raw pixels plus its filter bytes and block headers.
  std::string buffer(static_cast<std::size_t>(width) * height * 4 + height + 65536, '\0');
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 keeps the stream open after saving, because its position is still needed to trim the
  // buffer to the encoded length.
  bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
  if (ok) buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  std::string error;
  // The file is written only once the whole image has been encoded in memory, so an encoding
  // failure never reaches the path.
  if (ok) ok = common::WriteFileAtomic(path, buffer, &error);
  if (!ok) std::fprintf(stderr, "core: cannot save '%s' %s\n", path.c_str(), error.c_str());
  return ok;
}

// A failed read arrives as size 0x0, which SavePixelsPng rejects before writing anything.
bool SaveScreenshotPng(const std::filesystem::path& path) {
  int w = 0, h = 0;
  auto pixels = ReadPixels(&w, &h);
  return SavePixelsPng(path, w, h, pixels);
}

// Only queues the callback, behind those already waiting; nothing is called here.
void RequestCapture(std::function<void()> callback) {
  S().run.captures.push_back(std::move(callback));
}

}  // namespace core
