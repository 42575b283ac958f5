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

#include "core/draw.h"
#include "core/texture.h"

namespace core::detail {

struct TextureEntry;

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

// Open/Close: start and end watching the window's events; forget every record.
void StartFrameRecord();
void StopFrameRecord();

std::uint64_t PresentedFrames();

}  // namespace core::detail
