// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ZETRA engine as its games see it: records and function types of libzetra.so.
//
// The library is loaded by name at start-up and every function is found with dlsym
// under the name below (the loader in zetra/zetra.h does both). The calling
// conventions are those of a Pascal caller: 8-bit texts in code page 1251, 32-bit
// integers and floats, records passed by pointer, booleans as one byte.
//
// Conventions of every call:
//   positions and sizes  window pixels, (0, 0) top-left, y down; through the current
//                        camera when it is enabled (Cam2D_Set, P_GetParams(5))
//   angles               degrees, clockwise on screen, about the centre of the drawn
//                        rectangle
//   alpha                0 (clear) .. 255 (opaque); values outside are clamped
//   colours              0xRRGGBB
//   mouse buttons        1 = left, 0 = right, 2 = middle
//   keys                 Windows virtual-key codes (13 Enter, 27 Esc, 32 Space,
//                        37..40 Left, Up, Right, Down)
//   "in this update"     since the previous run of the update timer: every timer tick
//                        starts by taking the input that arrived since the last one
//   file names           Windows style ("data\GUI\cursor.bmp"), relative to the working
//                        directory, letter case ignored
//   returned texts       owned by the engine; each stays valid for the next 15 calls
//                        that return a text (copy it to keep it)
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t ZE_Bool;  // 0 false, anything else true

// A loaded picture. `Tex_LoadFromFile` always returns one: `id` is 0 when the file
// could not be read or the window does not exist yet (drawing it then draws nothing).
typedef struct ZE_Texture {
  uint32_t id;    // handle of the picture in the renderer (GL-id-like)
  int32_t width;  // picture size in pixels
  int32_t height;
  int32_t flags;          // as passed to Tex_LoadFromFile
  int32_t colour_key;     // 0xRRGGBB made transparent, -1 none
  uint16_t frame_width;   // frame size of a sheet (the whole picture until
  uint16_t frame_height;  //   Tex_SetFramesSize)
  uint16_t frames_x;      // frame columns
  uint16_t frames_y;      // frame rows
  uint32_t reserved;
} ZE_Texture;

// A bitmap font: a page picture and a glyph table (the MFFONT description format).
typedef struct ZE_Font {
  uint8_t height;   // line height in pixels (capped at 255)
  uint8_t base;     // baseline below the line top
  uint16_t glyphs;  // number of characters the font has
  uint16_t reserved;
  int8_t gap;  // extra letter step in pixels, may be negative
  uint8_t reserved2;
  uint32_t id;    // font handle in the renderer, 0 when it did not load
  uint32_t page;  // picture handle of the glyph page
} ZE_Font;

// A 2-D camera: when enabled and current, the world point (x, y) is drawn at the
// window's top-left corner. The game may change every field at any time.
typedef struct ZE_Camera {
  float x;
  float y;
  ZE_Bool enabled;
  uint8_t reserved[3];
} ZE_Camera;

typedef void (*ZE_Procedure)(void);

// A timer of `Timer_Create`. The game may write `active` at any time: the procedure
// runs only while it is non-zero.
typedef struct ZE_Timer {
  ZE_Bool active;
  uint8_t reserved[3];
  int32_t interval;  // milliseconds
  uint32_t id;       // the timer in the engine's clock
  uint32_t reserved2;
  ZE_Procedure procedure;
} ZE_Timer;

typedef struct ZE_Rect {
  float x, y, w, h;
} ZE_Rect;

// ZE_RegProcedure kinds.
enum {
  ZE_PROC_FRAME = 0,     // every frame, after the window is cleared
  ZE_PROC_INIT = 1,      // once, when the window exists, before the first frame
  ZE_PROC_SHUTDOWN = 2,  // once, after the loop ended, window still open
};

// Tex_LoadFromFile flags: only ZE_TEX_LINEAR changes anything; the other bits of the
// games' usual values (266, 330) are accepted and ignored.
enum {
  ZE_TEX_LINEAR = 0x008,  // smooth filtering when stretched or turned
};

// Sprite, tile and text drawing flags.
enum {
  ZE_FX_BLEND = 0x01,  // the alpha argument applies (without it: full opacity)
  ZE_FX_ADD = 0x02,    // additive blending
  ZE_FX_FLIPX = 0x04,  // mirrored left-right
  ZE_FX_FLIPY = 0x08,  // mirrored top-bottom
};

// Pr2D flags.
enum {
  ZE_PR2D_FILL = 0x01,  // a filled rectangle (else its outline, inside the rectangle)
};

// P_GetParams selectors.
enum {
  ZE_PARAM_CAMERA = 5,  // the current camera (a ZE_Camera*, never null)
};

// ---------------------------------------------------------------------------------------
// Function types. Each function is exported under the name after the "_fn".

// Engine and window
typedef void (*ZE_RegProcedure_fn)(int32_t kind, ZE_Procedure procedure);  // one per kind
// Runs `procedure` every `interval` ms of the engine's clock while the record's `active`
// is set. The record lives until the program ends.
typedef ZE_Timer* (*Timer_Create_fn)(ZE_Procedure procedure, int32_t interval, ZE_Bool active);
// Before ZE_Init: the window to open; later: changes it in place, keeping every
// texture and font. The colour depth and refresh rate are accepted and not used.
typedef void (*ZE_SetScreenOptions_fn)(int32_t width, int32_t height, int32_t bpp, int32_t refresh,
                                       ZE_Bool fullscreen, ZE_Bool vsync);
typedef void (*ZE_ChangeScreenOptions_fn)(int32_t width, int32_t height, int32_t bpp,
                                          int32_t refresh, ZE_Bool fullscreen, ZE_Bool vsync);
typedef void (*ZE_SetWndPosition_fn)(int32_t x, int32_t y);
typedef void (*ZE_SetWndName_fn)(const char* caption);
typedef void (*ZE_ShowCursor_fn)(ZE_Bool show);  // the system pointer over the window
// Opens the window and runs the loop until ZE_Quit or the window's close button; the
// arguments are engine options kept for compatibility and not used. 0 after a normal
// end, 1 when no window could be opened.
typedef int32_t (*ZE_Init_fn)(int32_t flags, int32_t reserved);
typedef void (*ZE_Quit_fn)(void);

// Textures
// The mask of the next texture (or font page) loaded: its brightness becomes alpha.
typedef void (*Tex_LoadMaskFromFile_fn)(const char* file);
typedef ZE_Texture* (*Tex_LoadFromFile_fn)(const char* file, int32_t colour_key, int32_t flags);
// Cuts the picture into frames of this size, numbered from 1 row by row.
typedef void (*Tex_SetFramesSize_fn)(ZE_Texture* texture, int32_t frame_width,
                                     int32_t frame_height);
// Frees the texture and sets the caller's pointer to null.
typedef void (*Tex_Free_fn)(ZE_Texture** texture);

// Drawing. `flags`: ZE_FX_*.
typedef void (*SSprite_Draw_fn)(ZE_Texture* texture, float x, float y, float w, float h,
                                int32_t alpha, float angle, int32_t flags);
// Frame 1 is the first; frames below 1 draw frame 1, frames past the last count on
// from frame 1 again (an animation counter may simply run on).
typedef void (*ASprite_Draw_fn)(ZE_Texture* texture, float x, float y, float w, float h,
                                int32_t frame, int32_t alpha, float angle, int32_t flags);
typedef void (*STile_Draw_fn)(ZE_Texture* texture, float x, float y, float tile_w, float tile_h,
                              int32_t count_x, int32_t count_y, int32_t alpha, int32_t flags);
typedef void (*Pr2D_Rect_fn)(float x, float y, float w, float h, uint32_t colour, int32_t alpha,
                             int32_t flags);
typedef void (*Pr2D_Line_fn)(float x1, float y1, float x2, float y2, uint32_t colour, int32_t alpha,
                             int32_t flags);

// Text (code page 1251; CR, LF or CR LF start a new line)
typedef ZE_Font* (*Text_LoadFontFromFile_fn)(const char* picture, const char* description,
                                             int32_t colour_key, int32_t flags);
typedef void (*Text_Draw_fn)(ZE_Font* font, float x, float y, const char* text, float scale,
                             int32_t step, int32_t alpha, uint32_t colour);
typedef float (*Text_GetWidth_fn)(ZE_Font* font, const char* text, float scale, int32_t step);

// Camera
typedef ZE_Camera* (*Cam2D_Create_fn)(void);      // at (0, 0), enabled; lives until the end
typedef void (*Cam2D_Set_fn)(ZE_Camera* camera);  // null: back to the engine's own
typedef void* (*P_GetParams_fn)(int32_t what);    // ZE_PARAM_*; null for anything else

// Mouse: the position is the latest the engine has seen; "Ex" calls are the same.
typedef int32_t (*Mouse_X_fn)(void);
typedef int32_t (*Mouse_Y_fn)(void);
typedef int32_t (*MouseEx_X_fn)(void);
typedef int32_t (*MouseEx_Y_fn)(void);
typedef ZE_Bool (*Mouse_Down_fn)(int32_t button);      // held now
typedef ZE_Bool (*MouseEx_Down_fn)(int32_t button);    // held now
typedef ZE_Bool (*Mouse_Press_fn)(int32_t button);     // went down in this update
typedef ZE_Bool (*Mouse_Click_fn)(int32_t button);     // down and up again, in this update
typedef ZE_Bool (*Mouse_DblClick_fn)(int32_t button);  // second press of a double click
typedef ZE_Bool (*Mouse_Move_fn)(void);                // moved in this update
typedef ZE_Bool (*Mouse_WheelUp_fn)(void);             // in this update
typedef ZE_Bool (*Mouse_WheelDown_fn)(void);

// Keyboard
typedef ZE_Bool (*Key_Press_fn)(int32_t key);  // went down in this update (not repeats)
typedef ZE_Bool (*Key_Down_fn)(int32_t key);   // held now
typedef int32_t (*Key_LastDown_fn)(void);      // the latest key to go down, repeats too
typedef int32_t (*Key_LastPress_fn)(void);     // the latest key an update saw pressed
// Text typing: at most `length` characters (-1 no limit), starting from `text`;
// Backspace removes the last character. Key_EndReadText gives the text typed so far
// and typing goes on.
typedef void (*Key_MaxReadText_fn)(int32_t length);
typedef void (*Key_BeginReadText_fn)(const char* text);
typedef const char* (*Key_EndReadText_fn)(void);

// Collision: x <= px < x + w and y <= py < y + h.
typedef ZE_Bool (*Col_PointInAABB_fn)(float px, float py, const ZE_Rect* rect);

// The INI document: one at a time. Loading replaces it (a missing file gives an empty
// document and 0); reads of missing keys give "" and 0; saving writes it atomically
// (0 when it could not be written). Names match in any letter case.
typedef ZE_Bool (*INI_LoadFromFile_fn)(const char* file);
typedef ZE_Bool (*INI_SaveToFile_fn)(const char* file);
typedef const char* (*INI_ReadKeyStr_fn)(const char* section, const char* key);
typedef int32_t (*INI_ReadKeyInt_fn)(const char* section, const char* key);
typedef void (*INI_WriteKeyStr_fn)(const char* section, const char* key, const char* value);
typedef void (*INI_WriteKeyInt_fn)(const char* section, const char* key, int32_t value);

// Utilities
typedef int32_t (*M_Round_fn)(float value);  // nearest, halves to even
typedef const char* (*U_IntToStr_fn)(int32_t value);
// Decimal, optional sign and surrounding blanks; 0 for anything else, clamped to
// the 32-bit range.
typedef int32_t (*U_StrToInt_fn)(const char* text);

// Sound: music only (effects are the sound library's)
typedef ZE_Bool (*Snd_Init_fn)(void);  // 0 when there is no sound device
// Plays a music file (MID, OGG, MP3, WAV) in place of the one playing; `loop` non-zero
// repeats it.
typedef ZE_Bool (*Media_Play_fn)(const char* file, int32_t loop);
typedef void (*Media_Stop_fn)(void);

// Every exported function, in one list (for loaders and checks).
#define ZETRA_API_FUNCTIONS(X) \
  X(ZE_RegProcedure)           \
  X(Timer_Create)              \
  X(ZE_SetScreenOptions)       \
  X(ZE_ChangeScreenOptions)    \
  X(ZE_SetWndPosition)         \
  X(ZE_SetWndName)             \
  X(ZE_ShowCursor)             \
  X(ZE_Init)                   \
  X(ZE_Quit)                   \
  X(Tex_LoadMaskFromFile)      \
  X(Tex_LoadFromFile)          \
  X(Tex_SetFramesSize)         \
  X(Tex_Free)                  \
  X(SSprite_Draw)              \
  X(ASprite_Draw)              \
  X(STile_Draw)                \
  X(Pr2D_Rect)                 \
  X(Pr2D_Line)                 \
  X(Text_LoadFontFromFile)     \
  X(Text_Draw)                 \
  X(Text_GetWidth)             \
  X(Cam2D_Create)              \
  X(Cam2D_Set)                 \
  X(P_GetParams)               \
  X(Mouse_X)                   \
  X(Mouse_Y)                   \
  X(MouseEx_X)                 \
  X(MouseEx_Y)                 \
  X(Mouse_Down)                \
  X(MouseEx_Down)              \
  X(Mouse_Press)               \
  X(Mouse_Click)               \
  X(Mouse_DblClick)            \
  X(Mouse_Move)                \
  X(Mouse_WheelUp)             \
  X(Mouse_WheelDown)           \
  X(Key_Press)                 \
  X(Key_Down)                  \
  X(Key_LastDown)              \
  X(Key_LastPress)             \
  X(Key_MaxReadText)           \
  X(Key_BeginReadText)         \
  X(Key_EndReadText)           \
  X(Col_PointInAABB)           \
  X(INI_LoadFromFile)          \
  X(INI_SaveToFile)            \
  X(INI_ReadKeyStr)            \
  X(INI_ReadKeyInt)            \
  X(INI_WriteKeyStr)           \
  X(INI_WriteKeyInt)           \
  X(M_Round)                   \
  X(U_IntToStr)                \
  X(U_StrToInt)                \
  X(Snd_Init)                  \
  X(Media_Play)                \
  X(Media_Stop)

#ifdef __cplusplus
}  // extern "C"

// The games read these bytes directly.
static_assert(offsetof(ZE_Texture, id) == 0 && sizeof(ZE_Texture::id) == 4);
static_assert(offsetof(ZE_Texture, width) == 4 && sizeof(ZE_Texture::width) == 4);
static_assert(offsetof(ZE_Texture, height) == 8 && sizeof(ZE_Texture::height) == 4);
static_assert(offsetof(ZE_Texture, frames_x) == 24 && sizeof(ZE_Texture::frames_x) == 2);
static_assert(offsetof(ZE_Texture, frames_y) == 26 && sizeof(ZE_Texture::frames_y) == 2);
static_assert(offsetof(ZE_Font, height) == 0 && sizeof(ZE_Font::height) == 1);
static_assert(offsetof(ZE_Font, gap) == 6 && sizeof(ZE_Font::gap) == 1);
static_assert(offsetof(ZE_Camera, x) == 0 && offsetof(ZE_Camera, y) == 4);
static_assert(offsetof(ZE_Camera, enabled) == 8);
static_assert(offsetof(ZE_Timer, active) == 0 && sizeof(ZE_Timer::active) == 1);
#endif
