// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/keys.h"

#include <array>

namespace core {
namespace {

struct KeyRow {
  SDL_Scancode scancode;
  int vk;
  int pc;
};

// The first row of a code is its main key, used for the reverse mapping.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 27, 0x01},
    {SDL_SCANCODE_1, '1', 0x02},
    {SDL_SCANCODE_2, '2', 0x03},
    {SDL_SCANCODE_3, '3', 0x04},
    {SDL_SCANCODE_4, '4', 0x05},
    {SDL_SCANCODE_5, '5', 0x06},
    {SDL_SCANCODE_6, '6', 0x07},
    {SDL_SCANCODE_7, '7', 0x08},
    {SDL_SCANCODE_8, '8', 0x09},
    {SDL_SCANCODE_9, '9', 0x0A},
    {SDL_SCANCODE_0, '0', 0x0B},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 8, 0x0E},
    {SDL_SCANCODE_TAB, 9, 0x0F},
    {SDL_SCANCODE_Q, 'Q', 0x10},
    {SDL_SCANCODE_W, 'W', 0x11},
    {SDL_SCANCODE_E, 'E', 0x12},
    {SDL_SCANCODE_R, 'R', 0x13},
    {SDL_SCANCODE_T, 'T', 0x14},
    {SDL_SCANCODE_Y, 'Y', 0x15},
    {SDL_SCANCODE_U, 'U', 0x16},
    {SDL_SCANCODE_I, 'I', 0x17},
    {SDL_SCANCODE_O, 'O', 0x18},
    {SDL_SCANCODE_P, 'P', 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B},
    {SDL_SCANCODE_RETURN, 13, 0x1C},
    {SDL_SCANCODE_LCTRL, 17, 0x1D},
    {SDL_SCANCODE_A, 'A', 0x1E},
    {SDL_SCANCODE_S, 'S', 0x1F},
    {SDL_SCANCODE_D, 'D', 0x20},
    {SDL_SCANCODE_F, 'F', 0x21},
    {SDL_SCANCODE_G, 'G', 0x22},
    {SDL_SCANCODE_H, 'H', 0x23},
    {SDL_SCANCODE_J, 'J', 0x24},
    {SDL_SCANCODE_K, 'K', 0x25},
    {SDL_SCANCODE_L, 'L', 0x26},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29},
    {SDL_SCANCODE_LSHIFT, 16, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B},
    {SDL_SCANCODE_Z, 'Z', 0x2C},
    {SDL_SCANCODE_X, 'X', 0x2D},
    {SDL_SCANCODE_C, 'C', 0x2E},
    {SDL_SCANCODE_V, 'V', 0x2F},
    {SDL_SCANCODE_B, 'B', 0x30},
    {SDL_SCANCODE_N, 'N', 0x31},
    {SDL_SCANCODE_M, 'M', 0x32},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35},
    {SDL_SCANCODE_RSHIFT, 16, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 106, 0x37},
    {SDL_SCANCODE_LALT, 18, 0x38},
    {SDL_SCANCODE_SPACE, 32, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 20, 0x3A},
    {SDL_SCANCODE_F1, 112, 0x3B},
    {SDL_SCANCODE_F2, 113, 0x3C},
    {SDL_SCANCODE_F3, 114, 0x3D},
    {SDL_SCANCODE_F4, 115, 0x3E},
    {SDL_SCANCODE_F5, 116, 0x3F},
    {SDL_SCANCODE_F6, 117, 0x40},
    {SDL_SCANCODE_F7, 118, 0x41},
    {SDL_SCANCODE_F8, 119, 0x42},
    {SDL_SCANCODE_F9, 120, 0x43},
    {SDL_SCANCODE_F10, 121, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 145, 0x46},
    {SDL_SCANCODE_KP_7, 103, 0x47},
    {SDL_SCANCODE_KP_8, 104, 0x48},
    {SDL_SCANCODE_KP_9, 105, 0x49},
    {SDL_SCANCODE_KP_MINUS, 109, 0x4A},
    {SDL_SCANCODE_KP_4, 100, 0x4B},
    {SDL_SCANCODE_KP_5, 101, 0x4C},
    {SDL_SCANCODE_KP_6, 102, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 107, 0x4E},
    {SDL_SCANCODE_KP_1, 97, 0x4F},
    {SDL_SCANCODE_KP_2, 98, 0x50},
    {SDL_SCANCODE_KP_3, 99, 0x51},
    {SDL_SCANCODE_KP_0, 96, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 110, 0x53},
    {SDL_SCANCODE_F11, 122, 0x57},
    {SDL_SCANCODE_F12, 123, 0x58},
    // E0-prefixed keys: 0x80 + their scan code.
    {SDL_SCANCODE_KP_ENTER, 13, 0x9C},
    {SDL_SCANCODE_RCTRL, 17, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 111, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 44, 0xB7},
    {SDL_SCANCODE_RALT, 18, 0xB8},
    {SDL_SCANCODE_PAUSE, 19, 0xC5},
    {SDL_SCANCODE_HOME, 36, 0xC7},
    {SDL_SCANCODE_UP, 38, 0xC8},
    {SDL_SCANCODE_PAGEUP, 33, 0xC9},
    {SDL_SCANCODE_LEFT, 37, 0xCB},
    {SDL_SCANCODE_RIGHT, 39, 0xCD},
    {SDL_SCANCODE_END, 35, 0xCF},
    {SDL_SCANCODE_DOWN, 40, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 34, 0xD1},
    {SDL_SCANCODE_INSERT, 45, 0xD2},
    {SDL_SCANCODE_DELETE, 46, 0xD3},
    {SDL_SCANCODE_LGUI, 91, 0xDB},
    {SDL_SCANCODE_RGUI, 92, 0xDC},
    {SDL_SCANCODE_APPLICATION, 93, 0xDD},
};

struct Tables {
  std::array<int, SDL_NUM_SCANCODES> vk{};
  std::array<int, SDL_NUM_SCANCODES> pc{};
  std::array<SDL_Scancode, 256> from_vk{};
  std::array<SDL_Scancode, 256> from_pc{};
  Tables() {
    from_vk.fill(SDL_SCANCODE_UNKNOWN);
    from_pc.fill(SDL_SCANCODE_UNKNOWN);
    for (const auto& k : kKeys) {
      vk[k.scancode] = k.vk;
      pc[k.scancode] = k.pc;
      if (from_vk[k.vk] == SDL_SCANCODE_UNKNOWN) from_vk[k.vk] = k.scancode;
      if (from_pc[k.pc] == SDL_SCANCODE_UNKNOWN) from_pc[k.pc] = k.scancode;
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

bool ValidScancode(SDL_Scancode s) {
  return s > 0 && s < SDL_NUM_SCANCODES;
}

}  // namespace

int VirtualKeyFromScancode(SDL_Scancode s) {
  return ValidScancode(s) ? T().vk[s] : 0;
}
int PcScanFromScancode(SDL_Scancode s) {
  return ValidScancode(s) ? T().pc[s] : 0;
}

SDL_Scancode ScancodeFromVirtualKey(int vk) {
  return vk > 0 && vk < 256 ? T().from_vk[vk] : SDL_SCANCODE_UNKNOWN;
}

SDL_Scancode ScancodeFromPcScan(int code) {
  return code > 0 && code < 256 ? T().from_pc[code] : SDL_SCANCODE_UNKNOWN;
}

}  // namespace core
