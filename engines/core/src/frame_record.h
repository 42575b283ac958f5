// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of what a frame draws. Every drawing call of the core lands here as a
// command already resolved to what the renderer is asked (texture and its version,
// rectangles or vertices after transform and camera, colours, blending), not in the
// renderer. At the end of a loop frame the record is compared with the one of the last
// presented frame: an equal frame is neither rendered nor presented, so a still screen
// costs what a still picture costs.
//
// A frame is only compared when it starts by clearing the whole target: then its picture
// depends on its record alone. Reading pixels renders what is recorded so far (a capture
// always sees the frame), and such a frame is always presented.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "core/draw.h"
#include "core/texture.h"

namespace core::detail {

struct TextureEntry;

enum class DrawKind : std::uint8_t { kClear, kCopy, kFill, kGeometry };

struct DrawCommand {
  DrawKind kind = DrawKind::kClear;
  bool ex = false;    // copy: with angle and flip
  bool quad = false;  // geometry: four vertices, indexed as two triangles
  int flip = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  TextureId texture = 0;
  std::uint64_t version = 0;
  bool opaque = false;  // the texture has no transparent pixel
  bool linear = false;  // the texture is scaled with linear filtering
  // Only for rendering (ids are never reused, pointers may be): the texture, unless it
  // may let its pixels go (then DrawnPixels).
  SDL_Texture* sdl = nullptr;
  Color color{};
  int src[4] = {};
  float dst[4] = {};
  double angle = 0;
  std::uint32_t first = 0, count = 0;  // geometry: range in the record's vertices
};

// What one frame drew, in order.
struct FrameRecord {
  std::vector<DrawCommand> commands;
  std::vector<SDL_Vertex> vertices;
  bool self_contained = false;  // starts by clearing the whole target
  std::size_t rendered = 0;     // commands already sent to the renderer (not compared)

  // Bitwise equality of the arguments: equal records draw equal pixels on any renderer.
  bool operator==(const FrameRecord& o) const;
  // With `whole_pixels`, rectangles are compared as the software renderer draws them, in
  // whole pixels (see DrawsWholePixels).
  bool Same(const FrameRecord& o, bool whole_pixels) const;
};

// The same draw with the same arguments (geometry: the same range of vertices).
bool SameArguments(const DrawCommand& a, const DrawCommand& b, bool whole_pixels);
// The software renderer at scale 1 from the window's corner: it draws an upright
// rectangle where the truncated rectangle lies, so rectangles that truncate alike draw
// alike.
bool DrawsWholePixels();
void RenderCommand(SDL_Renderer* r, const DrawCommand& c, const SDL_Vertex* vertices);
// The texture's own pixels for a draw from them.
SDL_Texture* SourcePixels(const DrawCommand& c);

void RecordClear(Color color);
void RecordCopy(TextureId id, const TextureEntry& t, SDL_BlendMode blend, Color mod,
                const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, bool ex);
void RecordFill(SDL_BlendMode blend, Color color, const SDL_FRect& rect);
// `quad`: four vertices drawn as the two triangles 0-1-2 and 0-2-3.
void RecordGeometry(TextureId id, const TextureEntry* t, SDL_BlendMode blend,
                    const SDL_Vertex* vertices, int count, bool quad);

// Renders the commands recorded and not yet rendered (before pixels are read, a texture
// changes or goes, or the screen changes).
void FlushFrame();
// Before a texture is changed or destroyed: renders the recorded draws that still use it.
void FlushTextureUse(TextureId id);
// End of a loop frame: renders and presents it unless it equals the last presented one.
// True when it was presented.
bool FinishFrame();
// Renders and presents whatever is recorded (an explicit Present()).
void PresentFrame();
// The next frame is drawn and presented whatever it holds (the window was exposed,
// resized, shown or switched to full screen).
void InvalidateFrame();

// The scaled copies (scaled.cpp). Open: starts them when the renderer is the software
// one; Close: frees them.
void StartScaledCopies(SDL_Renderer* renderer);
void StopScaledCopies();
// Before a texture changes or goes: its scaled copies go.
void ForgetScaledCopies(TextureId id);
// The texture to copy from and its source and destination rectangles for a copy command:
// a scaled copy (of the part inside the window) when one is kept or made for it, else the
// texture's own pixels; null when SDL would draw nothing.
SDL_Texture* CopySource(const DrawCommand& c, SDL_Rect* src, SDL_FRect* dst);
// A new frame is rendered: now and then, copies not drawn for long go, and so do the
// pixels of pictures nothing draws from (DropIdlePixels).
void AgeScaledCopies();

// Renders `now` only where it differs from `last`, the picture on screen, and presents
// those rectangles (partial.cpp). False, with nothing rendered, when the whole frame is to
// be drawn: most of the window changed, or a draw there would not give exactly its
// pixels when clipped.
bool PresentChanges(FrameRecord& now, const FrameRecord& last);
// A copy that is drawn without scaling (from a scaled copy if need be).
bool CopiedUnscaled(const DrawCommand& c);

// Open/Close: start and end watching the window's events.
void StartFrameRecord();
void StopFrameRecord();

}  // namespace core::detail
