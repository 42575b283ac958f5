// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Murga engine: a 2D engine that a game links and hands its main loop to.
//
//   murga_SetName("Game");
//   murga_SetTimer(30);                     // one update step every 30 ms
//   murga_RegProc(0, InitProc);             // draws a loading screen (stays shown)
//   murga_RegProc(1, LoadProc);             // loads the resources
//   murga_RegProc(2, UpdateProc);           // once per update step
//   murga_RegProc(3, DrawProc);             // once per frame
//   murga_RegProc(4, ExitProc);             // once after the loop has ended
//   murga_Run(800, 600, 32, 75, 0, 0, 0, 1);
//
// Conventions: positions are window pixels, (0, 0) top left, y down; colours are
// 0xRRGGBB with a separate alpha 0..255; mouse buttons are 1 left, 2 right, 3 middle;
// keys are Windows virtual-key codes (13 Enter, 27 Escape). Texts are 8-bit (code page
// 1251). Everything runs on the thread that called murga_Run.
//
// Drawing state follows OpenGL's habits: one current colour (gl_SetColor) tints all
// later drawing, one enabled texture (gl_TexEnable) is what the next drawing call
// shows, and the blend mode stays until changed.
#include <cstdint>
#include <string_view>

using TTexture = std::uint32_t;  // 0 = none
using TSound = std::uint32_t;    // 0 = none
using TMurgaProc = void (*)();

struct TPoint {
  int x = 0;
  int y = 0;
};

struct TTexSize {
  int width = 0;
  int height = 0;
};

// A corner of a quadrilateral: window position and texture point (0..1 across the
// texture, (0, 0) its top-left).
struct TTexVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
};

// ---------------------------------------------------------------------------------------
// Engine

void murga_SetName(std::string_view caption);
// Length of the update step in milliseconds (at least 1; 30 until set). Procedure 2
// runs once per step, from a fixed-step clock: 1 s of play is 33 steps at 30 ms
// whatever the frame rate.
void murga_SetTimer(int ms);
// index 0: once, before 1; what it draws is shown at once and stays on screen while 1
//          runs (a loading screen).
// index 1: once, after 0 (resources).
// index 2: once per update step.
// index 3: once per frame, on a cleared screen.
// index 4: once when the loop has ended, before the window closes.
// Other indexes are ignored; a null procedure unregisters.
void murga_RegProc(int index, TMurgaProc proc);
// Opens a width x height window and runs the loop until murga_Stop or the window is
// closed; then closes the window and everything loaded, and returns 0 (1 when no
// window could be opened). bits and antialias are accepted for form; frequency caps
// the frame rate (0: 60 frames/s); fullscreen 1 fills the desktop, keeping the
// drawing size; vsync 1 waits for the display's refresh.
int murga_Run(int width, int height, int bits, int frequency, int fullscreen, int antialias,
              int stencil, int vsync);
void murga_Stop();
// Milliseconds of the current update step.
std::uint16_t murga_GetTimer();

// ---------------------------------------------------------------------------------------
// Textures

// a: 1 lets textures loaded with flag 1 be smoothed when drawn scaled (the default),
// 0 draws every texture with crisp pixels. b: reserved, 0.
void tex_Params(int a, int b);
// Password of the archives that tex_Load reads (empty: entries are not encrypted).
void pack_SetPassword(std::string_view password);
// Loads picture `name` (PNG, BMP, TGA, JPG, GIF; the kind is taken from the name's
// extension) from the archive file `archive`, a path relative to the working
// directory. flag 1: smoothed when scaled (see tex_Params); 0: crisp. Needs the
// window (call it from procedure 0 or 1 or later). On failure (no archive, no entry,
// wrong password, damaged data, a picture that does not decode) `texture` is 0, the
// reason is printed on stderr, the first failure of a run also in a message box, and
// false is returned; drawing texture 0 draws nothing.
bool tex_Load(std::string_view archive, std::string_view name, TTexture& texture, int flag);
TTexSize tex_GetSize(TTexture texture);  // 0 x 0 for texture 0

// ---------------------------------------------------------------------------------------
// Drawing

// Projection of window pixels, the origin at the top left.
void gl_SetOrtho();
// color 1: clears the screen now, to the clear colour (black unless changed).
// depth, stencil: accepted for form.
void gl_ClearScreen(int color, int depth, int stencil);
// 1 normal alpha blending; 2 additive (destination + source x alpha), for glows and
// particles. Other values are ignored.
void gl_SetBlend(int mode);
// The current colour: 0xRRGGBB and alpha 0..255. It tints (multiplies) every later
// drawing call, textured or not. Opaque white until set.
void gl_SetColor(std::uint32_t color, std::uint8_t alpha);
void gl_TexEnable(TTexture texture);
void gl_TexDisable();
// The enabled texture stretched into (x, y, w, h), turned by `angle` degrees clockwise
// about the rectangle's centre; with no texture enabled, the rectangle filled with the
// current colour.
void gl_RenderTex(float x, float y, float w, float h, float angle);
// One frame of the enabled texture as a sheet of columns x rows equal frames, drawn
// like gl_RenderTex. Frames are numbered row by row from the top left: frame 0 is the
// top-left one, frame `columns` the first of the second row. A frame outside the sheet
// draws nothing.
void gl_RenderSprite(float x, float y, float w, float h, int columns, int rows, int frame,
                     float angle);
int gl_GetResX();
int gl_GetResY();

// Immediate drawing with the current colour and the enabled texture, for a game's own
// glyphs, lines and boxes: a quadrilateral (corners in order around it; untextured
// when no texture is enabled), a line `width` pixels thick whose integer ends light
// the pixels they name, and a filled, untextured rectangle between two corners.
void gl_RenderQuad(const TTexVertex (&corners)[4]);
void gl_RenderLine(float x1, float y1, float x2, float y2, float width);
void gl_RenderRect(float x1, float y1, float x2, float y2);

// ---------------------------------------------------------------------------------------
// Input, per update step: "in this step" means since the previous update step, so an
// event is seen by exactly one step however many frames pass in between.

void inp_GetMousePos(TPoint& point);  // window pixels
// A button that went down and came up again within one step counts as held in that
// step and released in the next, so even the quickest click shows as press, then release.
bool inp_MouseUp(int button);     // released in this step
bool inp_MousePress(int button);  // held down now
bool inp_KeyUp(int key);          // released in this step

// ---------------------------------------------------------------------------------------
// Sound. When snd_Init fails the game runs silent: loads give 0 and playing does nothing.

bool snd_Init();
// `archive` null or empty: `file` is a path relative to the working directory. Sounds
// are not read from archives: any other archive gives 0 with a message on stderr.
TSound snd_Load(const char* archive, std::string_view file);
void snd_Play(TSound sound);
void snd_StopAll();
bool snd_isPlay(TSound sound);
