// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handful of fixed-function OpenGL calls the games make (matrix stack, colour,
// lines, rectangles, clear colour, textured quads, blending), drawn by the core.
//
// They live in namespace gl and are spelt without the gl prefix (gl::PushMatrix for
// glPushMatrix) so that a real libGL in the same process never collides with them. The
// enumerants keep OpenGL's values but drop the GL_ prefix (gl::QUADS for GL_QUADS): the
// prefixed names are macros in the system headers.
//
// Shared state: the matrix stack is the core's transform stack and the colour is the
// core's current colour, so an engine layer's own colour call (Murga's gl_SetColor)
// tints these calls and the other way round. Blending is the core's blend mode. The
// bound texture and the texturing switch belong to this facade: a layer whose
// "texture enable" call precedes the games' own quads calls gl::BindTexture and
// gl::Enable(gl::TEXTURE_2D) itself. Link this library into one module of a process
// only (an executable or the static libraries it links), or each copy keeps its own
// texture binding.
//
// Texture names are core texture ids. Coordinates are the core's logical pixels, so the
// projection the games set up (an orthographic pixel projection) needs no call here.
#include <cstdint>

namespace gl {

using Enum = unsigned int;

// Begin() modes, numbered on as OpenGL numbers them. Points, strips and fans are not drawn.
enum : Enum { LINES = 0x0001, LINE_LOOP, LINE_STRIP, TRIANGLES, QUADS = 0x0007 };

// Capabilities and targets.
enum : Enum { BLEND = 0x0BE2, TEXTURE_2D = 0x0DE1 };

// Blend factors: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) is normal blending, (SRC_ALPHA, ONE)
// and (ONE, ONE) are additive; other pairs fall back to normal blending.
enum : Enum { ZERO, ONE, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA };

enum : Enum { COLOR_BUFFER_BIT = 0x4000 };

// Matrix stack (the core's transform stack). z is ignored.
void PushMatrix();
void PopMatrix();
void Translatef(float x, float y, float z = 0);

// Current colour. Inside Begin/End it is taken per vertex.
void Color3ub(std::uint8_t r, std::uint8_t g, std::uint8_t b);
void Color4ub(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void Color3f(float r, float g, float b);
void Color4f(float r, float g, float b, float a);

// Width in pixels of the lines drawn after it (default 1).
void LineWidth(float width);

// Immediate primitives. Lines take the colour of their first vertex; triangles and
// quads blend their vertex colours. With TEXTURE_2D enabled and a texture bound,
// triangles and quads are textured (TexCoord2f: 0..1 across the texture) and tinted by
// their vertex colours; lines are never textured. An unfinished group of vertices at
// End() is dropped, as is a Begin() inside Begin().
void Begin(Enum mode);
void TexCoord2f(float u, float v);
void Vertex2f(float x, float y);
void End();

// Filled rectangle between two corners, in the current colour (never textured).
void Rectf(float x1, float y1, float x2, float y2);

// Clear colour (alpha ignored); Clear(COLOR_BUFFER_BIT) fills the whole target with it.
void ClearColor(float r, float g, float b, float a);
void Clear(Enum mask);

void BindTexture(Enum target, unsigned int texture);
// TEXTURE_2D switches texturing; BLEND is recorded only, since the core always blends
// (an opaque picture blends as if it were not).
void Enable(Enum cap);
void Disable(Enum cap);
bool IsEnabled(Enum cap);
void BlendFunc(Enum src, Enum dst);

// Back to the start-up state (no texture, texturing and primitive off, line width 1).
// The core's own state (colour, transforms, blend) is reset by the core.
void ResetState();

}  // namespace gl
