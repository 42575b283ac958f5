// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 2-D drawing add-ons of krt: sprites from texture descriptors, a drifting sky of
// clouds, explosion bursts, and a drawing tint. Everything is drawn by the core, into
// the same renderer as the engine layer the game loads, so a texture the engine loaded
// is drawn here by its core texture id.
//
// Conventions:
// - Positions are window pixels; a sprite's (x, y) is its centre. Angles are degrees,
//   clockwise on screen.
// - Frames: after Pattern_Set(pattern, columns, rows) the texture is a grid of
//   columns x rows equal frames numbered from 1, row by row from the top-left; frame 0
//   is the whole picture (what a texture without a grid always uses). A frame beyond
//   the grid draws nothing.
// - Tint: sprites are tinted by the core's current colour (what the game's own colour
//   calls set) times the Color_Use tint. The sky and the bursts carry their own colours.
// - Colour components (Int2RGB, Color_Use, Expl_Add) are 0..255.
#include <cstdint>

// A texture descriptor: filled by Texture_Add, passed by value to every drawing call.
struct QelTexture {
  std::uint32_t id = 0;       // core texture id (0: none; draws nothing)
  std::uint32_t size = 0;     // width | height << 16, as given to Texture_Add
  std::uint32_t pattern = 0;  // handle of the frame grid, for Pattern_Set
};

struct QelRGB {
  std::int32_t r = 0, g = 0, b = 0;
};

// Fills `texture` for a core texture (the engine texture's id) of the given size.
void Texture_Add(QelTexture& texture, std::uint32_t id, std::uint16_t width, std::uint16_t height);
// Makes the texture of descriptor word `pattern` a grid of columns x rows frames.
// Counts below 1 count as 1.
void Pattern_Set(std::uint32_t pattern, int columns, int rows);

// Frame `frame` of the texture centred on (x, y), w x h at scale 0.5: the drawn half
// width is w * scale (so 0.5 draws w x h and larger values grow the sprite about its
// centre). Turned by `angle`; opacity `alpha` (0..1).
void Draw2D_Sprite(QelTexture texture, float x, float y, float w, float h, float angle, int frame,
                   float alpha, float scale);
// Frame `frame` as a square of edge 2 * half centred on the current drawing origin (the
// core's transform stack: the game translates there first).
void Draw2D_ESprite(QelTexture texture, int frame, float half);

// A sky layer: `count` clouds, each a random frame of `texture` drawn cloud_w x
// cloud_h (give or take a quarter) at opacity alpha / 255, scattered over an area of
// area_w x area_h that repeats across the whole window. The layer drifts to the right
// by speed * area_w pixels per Sky_Work and wraps round (areas below 16 pixels count as
// 16). Returns the sky's handle
// (1..255), 0 when there are already 255 skies.
std::uint8_t Sky_Add(QelTexture texture, int count, int alpha, float cloud_w, float cloud_h,
                     int area_w, int area_h, float speed);
void Sky_Work(std::uint8_t sky);  // one step of drift
void Sky_Draw(std::uint8_t sky);

// A burst centred on (x, y) in field pixels, added onto what is below (additive
// blending). Colour (0, 0, 0): a puff in the texture's own colours, its frames played in
// order as a flash of diameter `size` with a few sparks thrown outwards, living 40 +
// size / 3 Expl_Work steps (size counted up to 256). Any other colour: a firework shell
// in that colour, a short flash and a ring of sparks (frame 1) with trails that opens to
// about `size` across, droops and twinkles out over 90 + size / 3 steps. `group` sorts
// bursts for Expl_Draw.
void Expl_Add(QelTexture texture, float x, float y, float size, int r, int g, int b, int group);
void Expl_Work();           // one step of every burst; finished bursts are removed
void Expl_Draw(int group);  // the bursts of `group`, shifted by -Camera_Set
// Offset subtracted from burst positions when they are drawn (the view's scroll).
void Camera_Set(float x, float y);

// Tint of the following sprites, until Color_Clear.
void Color_Use(int r, int g, int b);
void Color_Clear();

// 0xRRGGBB -> its three components.
QelRGB Int2RGB(std::int32_t colour);

namespace qel {

// Forgets every frame grid, sky and burst, the camera and the tint, and reseeds the
// add-ons' own random generator: a new run of a game in the same process starts as the
// first did.
void Reset();
// Number of bursts alive (all groups).
int BurstCount();

}  // namespace qel
