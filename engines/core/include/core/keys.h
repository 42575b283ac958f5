// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key numbering of the engine layers: Windows virtual-key codes (13 Enter, 27 Esc,
// 32 Space, 37-40 arrows, 'A'..'Z', '0'..'9', 112.. F1..) and PC set-1 scan codes as
// DirectInput numbers them (0x01 Esc, 0x1C Enter, 0x39 Space; keys with the E0 prefix
// get 0x80 added: 0xC8 Up, 0xD0 Down, 0xCB Left, 0xCD Right, 0x9C keypad Enter).
// Both are tied to key positions, so they map to and from SDL scancodes.
#include <SDL2/SDL_scancode.h>

namespace core {

int VirtualKeyFromScancode(SDL_Scancode s);  // 0 when the key has none
// The main key of a code (VK 13 -> Return, not keypad Enter); UNKNOWN when none.
SDL_Scancode ScancodeFromVirtualKey(int vk);

int PcScanFromScancode(SDL_Scancode s);  // 0 when the key has none
SDL_Scancode ScancodeFromPcScan(int code);

}  // namespace core
