// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ZenGL calls of the train game: records, constants and the function list.
//
// The engine is a shared library (libzengl.so) that the game opens by name at start-up;
// every call is exported under its own name with C linkage. The game reaches it through
// the loader (zengl/zengl.h); tests that link the library directly include
// zengl/zengl_exports.h.
//
// Conventions of this API:
// - Positions and sizes are 32-bit floats in window pixels, (0, 0) at the top left, y
//   down; angles are degrees, clockwise on screen (90 points down).
// - Colours are 0xRRGGBB with a separate opacity 0..255.
// - Key codes are PC scan codes (0x01 Escape, 0x1C Enter, 0x39 Space); mouse buttons are
//   0 left, 1 middle, 2 right.
// - Texts are 8-bit code page 1251.
// - Edges (a key pressed, a button released, clicked or double-clicked) hold from the
//   moment they happen until key_ClearState / mouse_ClearState.
// - Frames of a texture sheet are numbered from 1, row by row from the top left.
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Events for zgl_Reg, with the procedure type each expects.
inline constexpr std::uint32_t ZGL_EVENT_LOAD = 1;      // void(): window made, before frame 1
inline constexpr std::uint32_t ZGL_EVENT_DRAW = 2;      // void(): once per frame
inline constexpr std::uint32_t ZGL_EVENT_EXIT = 4;      // void(): the loop has ended
inline constexpr std::uint32_t ZGL_EVENT_ACTIVATE = 5;  // void(bool active): focus changes

// Switches for zgl_Enable / zgl_Disable.
// Timers stand still while the window lacks the focus (on by default).
inline constexpr std::uint32_t ZGL_APP_AUTOPAUSE = 0x0100;
// Sprites, tiles and rectangles wholly outside the window are skipped (off by default).
inline constexpr std::uint32_t ZGL_CLIP_INVISIBLE = 0x1000;

// tex_LoadFromFile: colour-key argument meaning "no colour key", and the flag bits.
inline constexpr std::uint32_t ZGL_TEX_NO_COLORKEY = 0xFF000000;
// Linear filtering when a texture is scaled or turned; nearest pixel otherwise. The
// other bits of the flag word are accepted and have no effect: textures keep their alpha
// channel and clamp at the edges whatever they say.
inline constexpr std::uint32_t ZGL_TEX_FILTER_LINEAR = 0x0010;

// Effect flags of the sprite calls: blend with the given opacity. Without it the opacity
// is not applied (the picture's own alpha always is).
inline constexpr std::uint32_t ZGL_FX_BLEND = 0x100000;
// pr2d_Rect: filled; without it a one-pixel outline inside the rectangle.
inline constexpr std::uint32_t ZGL_PR2D_FILL = 0x010000;

// Text alignment flags (text_Draw*, text_DrawInRectEx). With the point calls the
// alignment is relative to the point: centred on it, or ending at it.
inline constexpr std::uint32_t ZGL_TEXT_HALIGN_LEFT = 0x01;
inline constexpr std::uint32_t ZGL_TEXT_HALIGN_CENTER = 0x02;
inline constexpr std::uint32_t ZGL_TEXT_HALIGN_RIGHT = 0x04;
inline constexpr std::uint32_t ZGL_TEXT_VALIGN_TOP = 0x10;
inline constexpr std::uint32_t ZGL_TEXT_VALIGN_CENTER = 0x20;
inline constexpr std::uint32_t ZGL_TEXT_VALIGN_BOTTOM = 0x40;

inline constexpr std::uint8_t ZGL_M_BLEFT = 0;
inline constexpr std::uint8_t ZGL_M_BMIDDLE = 1;
inline constexpr std::uint8_t ZGL_M_BRIGHT = 2;

inline constexpr std::uint8_t ZGL_K_ESCAPE = 0x01;
inline constexpr std::uint8_t ZGL_K_ENTER = 0x1C;
inline constexpr std::uint8_t ZGL_K_SPACE = 0x39;

// ---------------------------------------------------------------------------------------
// Records. The engine owns every texture, font and sound record it hands out; they live
// until the program ends. A file that cannot be loaded still gives a record, one that
// draws (or plays) nothing, so a game that does not check never follows a null pointer.

extern "C" {

struct zglTTexture {
  std::uint32_t id;  // the platform's texture, 0 when loading failed
  std::int32_t width, height;
  std::int32_t frameWidth, frameHeight;  // the whole texture until tex_SetFrameSize
  std::uint32_t flags;
};
typedef zglTTexture* zglPTexture;

struct zglTRect {
  float x, y, w, h;
};

struct zglTCircle {
  float cx, cy, radius;
};

// The view: map point (x, y) shows at the window's top left; zoom and angle act about the
// window's centre. The engine reads the record at every drawing call, so a game that
// moves its camera only writes x.
struct zglTCamera2D {
  float x, y;
  float angle;
  float zoomX, zoomY;
};
typedef zglTCamera2D* zglPCamera2D;

// countX columns by countY rows of sizeW x sizeH tiles. tiles[i * countY + j] is the
// frame (from 1) of the tile in column i and row j; 0 or less leaves the place empty.
struct zglTTiles2D {
  std::int32_t countX, countY;
  float sizeW, sizeH;
  std::int32_t* tiles;
};
typedef zglTTiles2D* zglPTiles2D;

struct zglTFontImpl;
// A font description plus its page texture, which the game loads and sets itself.
struct zglTFont {
  std::int32_t height;     // line height in pixels
  std::int32_t pageCount;  // always 1
  zglPTexture pages[1];    // null until the game sets it
  zglTFontImpl* impl;      // the engine's own
};
typedef zglTFont* zglPFont;

struct zglTSound {
  std::uint32_t id;          // the platform's sound, 0 when loading failed or no audio
  std::int32_t sourceCount;  // as asked for; the mixer's channels are shared by all sounds
};
typedef zglTSound* zglPSound;

typedef void (*zglTProc)(void);
typedef void (*zglTActivateProc)(bool active);

}  // extern "C"

// ---------------------------------------------------------------------------------------
// Every call of the library: X(result, name, (parameters)).
#define ZENGL_API_FUNCTIONS(X)                                                                 \
  X(void, zgl_Reg, (std::uint32_t what, void* proc))                                           \
  X(void, zgl_Init, (std::uint8_t fsaa, std::uint8_t stencil))                                 \
  X(void, zgl_Exit, (void))                                                                    \
  X(void, zgl_Enable, (std::uint32_t what))                                                    \
  X(void, zgl_Disable, (std::uint32_t what))                                                   \
  X(void, scr_SetOptions,                                                                      \
    (std::uint16_t width, std::uint16_t height, std::uint16_t bpp, std::uint16_t refresh,      \
     bool fullscreen, bool vsync))                                                             \
  X(void, wnd_ShowCursor, (bool show))                                                         \
  X(void, wnd_SetCaption, (const char* caption))                                               \
  X(std::int32_t, timer_Add, (zglTProc proc, std::uint32_t interval))                          \
  X(zglPTexture, tex_LoadFromFile,                                                             \
    (const char* file, std::uint32_t colorKey, std::uint32_t flags))                           \
  X(void, tex_SetFrameSize,                                                                    \
    (zglPTexture tex, std::uint16_t frameWidth, std::uint16_t frameHeight))                    \
  X(zglPFont, font_LoadFromFile, (const char* file))                                           \
  X(void, text_Draw, (zglPFont font, float x, float y, const char* text, std::uint32_t flags)) \
  X(void, text_DrawEx,                                                                         \
    (zglPFont font, float x, float y, float scale, float step, const char* text,               \
     std::uint8_t alpha, std::uint32_t color, std::uint32_t flags))                            \
  X(void, text_DrawInRectEx,                                                                   \
    (zglPFont font, const zglTRect* rect, float scale, float step, const char* text,           \
     std::uint8_t alpha, std::uint32_t color, std::uint32_t flags))                            \
  X(float, text_GetWidth, (zglPFont font, const char* text, float step))                       \
  X(void, ssprite2d_Draw,                                                                      \
    (zglPTexture tex, float x, float y, float w, float h, float angle, std::uint8_t alpha,     \
     std::uint32_t fx))                                                                        \
  X(void, asprite2d_Draw,                                                                      \
    (zglPTexture tex, float x, float y, float w, float h, float angle, std::uint16_t frame,    \
     std::uint8_t alpha, std::uint32_t fx))                                                    \
  X(void, pr2d_Rect,                                                                           \
    (float x, float y, float w, float h, std::uint32_t color, std::uint8_t alpha,              \
     std::uint32_t flags))                                                                     \
  X(void, tiles2d_Draw, (zglPTexture tex, float x, float y, const zglTTiles2D* tiles))         \
  X(void, cam2d_Set, (zglPCamera2D camera))                                                    \
  X(void, batch2d_Begin, (void))                                                               \
  X(void, batch2d_End, (void))                                                                 \
  X(std::int32_t, mouse_X, (void))                                                             \
  X(std::int32_t, mouse_Y, (void))                                                             \
  X(bool, mouse_Down, (std::uint8_t button))                                                   \
  X(bool, mouse_Up, (std::uint8_t button))                                                     \
  X(bool, mouse_Click, (std::uint8_t button))                                                  \
  X(bool, mouse_DblClick, (std::uint8_t button))                                               \
  X(void, mouse_ClearState, (void))                                                            \
  X(bool, key_Press, (std::uint8_t key))                                                       \
  X(bool, key_Up, (std::uint8_t key))                                                          \
  X(void, key_BeginReadText, (const char* text, std::int32_t maxSymbols))                      \
  X(const char*, key_EndReadText, (void))                                                      \
  X(void, key_ClearState, (void))                                                              \
  X(bool, col2d_Rect, (const zglTRect* a, const zglTRect* b))                                  \
  X(bool, col2d_RectInRect, (const zglTRect* inner, const zglTRect* outer))                    \
  X(bool, col2d_PointInRect, (float x, float y, const zglTRect* rect))                         \
  X(bool, col2d_PointInCircle, (float x, float y, const zglTCircle* circle))                   \
  X(float, m_Cos, (std::int32_t angle))                                                        \
  X(float, m_Sin, (std::int32_t angle))                                                        \
  X(bool, snd_Init, (void))                                                                    \
  X(zglPSound, snd_LoadFromFile, (const char* file, std::int32_t sourceCount))                 \
  X(std::int32_t, snd_Play, (zglPSound sound, bool loop, float x, float y, float z))

// Function-pointer types: zglPFN_<name>.
#define ZENGL_DECLARE_POINTER_TYPE(result, name, params) typedef result(*zglPFN_##name) params;
ZENGL_API_FUNCTIONS(ZENGL_DECLARE_POINTER_TYPE)
#undef ZENGL_DECLARE_POINTER_TYPE
