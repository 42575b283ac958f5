// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, shown by its window (set before or after the window opens), and
// the menu entry the window belongs to.
#include <string_view>

namespace core {

// PNG bytes, kept by reference: pass a constant built into the program.
void SetWindowIcon(std::string_view png);

// The id of the program's desktop file, without ".desktop" (org.example.Game), given
// before the window opens: the window's X11 class and its Wayland app id, so that docks
// and task bars put it under its menu entry. Without it both are the program's name.
void SetDesktopId(std::string_view id);

}  // namespace core
