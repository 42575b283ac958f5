// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/keys.h"

#include <array>

namespace core {
namespace {

// Translates between SDL scancodes, virtual-key codes and PC scan codes. Compact tables of runs,
// letter rows and single keys are expanded once, on first use, into four lookup arrays, two for
// each direction. The four functions at the end check the range of their argument and then read
// one array. Several keys may share a virtual key, so translating there and back can end at a
// different key.
struct KeyRow {
  SDL_Scancode scancode;
  int vk;
  int pc;
};

// Keys whose three codes each count up by one along the run.
struct KeyRun {
  KeyRow first;
  int count;
};
// The third key of the first run is 3, with codes '3' and 0x04. The 0 key is listed singly below
// because its character comes before '1', not after '9'.
constexpr KeyRun kRuns[] = {
    {{SDL_SCANCODE_1, '1', 0x02}, 9},    {{SDL_SCANCODE_F1, 112, 0x3B}, 10},
    {{SDL_SCANCODE_F11, 122, 0x57}, 2},  {{SDL_SCANCODE_KP_7, 103, 0x47}, 3},
    {{SDL_SCANCODE_KP_4, 100, 0x4B}, 3}, {{SDL_SCANCODE_KP_1, 97, 0x4F}, 3},
};

// The letters by keyboard row: their scan codes count up along the row, and each
// letter is its own virtual key.
struct LetterRow {
  const char* letters;
  int pc;
};
// The position in the string gives the scan code: E is at index 2 of the first row, so it gets
// 0x10 + 2 = 0x12 and virtual key 'E'.
constexpr LetterRow kLetterRows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};

// The other keys. Where two keys share a code, the first is its main key, used for the
// reverse mapping.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 27, 0x01},
    {SDL_SCANCODE_0, '0', 0x0B},
    {SDL_SCANCODE_MINUS, 0xBD, 0x0C},
    {SDL_SCANCODE_EQUALS, 0xBB, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 8, 0x0E},
    {SDL_SCANCODE_TAB, 9, 0x0F},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0x1B},
    {SDL_SCANCODE_RETURN, 13, 0x1C},
    {SDL_SCANCODE_LCTRL, 17, 0x1D},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0x28},
    {SDL_SCANCODE_GRAVE, 0xC0, 0x29},
    {SDL_SCANCODE_LSHIFT, 16, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0x2B},
    {SDL_SCANCODE_COMMA, 0xBC, 0x33},
    {SDL_SCANCODE_PERIOD, 0xBE, 0x34},
    {SDL_SCANCODE_SLASH, 0xBF, 0x35},
    {SDL_SCANCODE_RSHIFT, 16, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 106, 0x37},
    {SDL_SCANCODE_LALT, 18, 0x38},
    {SDL_SCANCODE_SPACE, 32, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 20, 0x3A},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 145, 0x46},
    {SDL_SCANCODE_KP_MINUS, 109, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 107, 0x4E},
    {SDL_SCANCODE_KP_0, 96, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 110, 0x53},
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
  // Entries stay 0 for keys that the tables do not list, so 0 means "no code" to callers.
  std::array<int, SDL_NUM_SCANCODES> vk{};
  std::array<int, SDL_NUM_SCANCODES> pc{};
  std::array<SDL_Scancode, 256> from_vk{};
  std::array<SDL_Scancode, 256> from_pc{};
  Tables() {
    from_vk.fill(SDL_SCANCODE_UNKNOWN);
    from_pc.fill(SDL_SCANCODE_UNKNOWN);
    for (const auto& run : kRuns)
      for (int i = 0; i < run.count; ++i)
        Add({static_cast<SDL_Scancode>(run.first.scancode + i), run.first.vk + i,
             run.first.pc + i});
    for (const auto& row : kLetterRows)
      for (int i = 0; row.letters[i]; ++i)
        Add({static_cast<SDL_Scancode>(SDL_SCANCODE_A + (row.letters[i] - 'A')), row.letters[i],
             row.pc + i});
    for (const auto& k : kKeys) Add(k);
  }
  // Both codes index arrays of 256, so a new table row must keep them between 0 and 255.
  void Add(const KeyRow& k) {
    vk[k.scancode] = k.vk;
    pc[k.scancode] = k.pc;
    // The first key added keeps the reverse entry: 13 maps back to Return, although keypad Enter
    // also yields 13. The order of the rows therefore matters.
    if (from_vk[k.vk] == SDL_SCANCODE_UNKNOWN) from_vk[k.vk] = k.scancode;
    if (from_pc[k.pc] == SDL_SCANCODE_UNKNOWN) from_pc[k.pc] = k.scancode;
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

// Guards the array index and also shuts out 0, SDL's unknown key.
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

// Code 0 and anything outside a byte give the unknown key, as does a code that no listed key has.
SDL_Scancode ScancodeFromVirtualKey(int vk) {
  return vk > 0 && vk < 256 ? T().from_vk[vk] : SDL_SCANCODE_UNKNOWN;
}

SDL_Scancode ScancodeFromPcScan(int code) {
  return code > 0 && code < 256 ? T().from_pc[code] : SDL_SCANCODE_UNKNOWN;
}

}  // namespace core
