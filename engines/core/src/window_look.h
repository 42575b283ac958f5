// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window presents itself on the desktop: its icon, and its size on screens
// that scale their desktop.
#include <string_view>

struct SDL_Window;

namespace core::detail {

// Shows the icon set with SetWindowIcon (nothing when none).
void ApplyWindowIcon(SDL_Window* window);

// Screen pixels per logical pixel of the windowed game, from the environment:
// MF_WINDOW_SCALE when set (1 turns scaling off), else the
// desktop's own scale (GDK_SCALE, QT_SCALE_FACTOR, the Xft.dpi resource / 96), rounded
// down to a whole number, at least 1.
int WindowScale();

// The scale named by these settings (empty: unset); what WindowScale() reads.
int ScaleFromSettings(std::string_view forced, std::string_view gdkScale,
                      std::string_view qtScaleFactor, std::string_view xftDpi);

}  // namespace core::detail
