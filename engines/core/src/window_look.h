// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window presents itself on the desktop: its icon, and its size on screens
// that scale their desktop.
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace core::detail {

// Shows the icon set with SetWindowIcon (nothing when none).
void ApplyWindowIcon(SDL_Window* window);

// The flags a window is created with in place of SDL_WINDOW_SHOWN: hidden on X11 when
// ShowOnDesktop has properties to set, which a window manager reads only at mapping.
unsigned FirstShowFlags();
// Shows the window created with FirstShowFlags under its desktop identity, and tells the
// launcher that started the program that its window is there (X11 startup notification).
void ShowOnDesktop(SDL_Window* window);

// The "remove" message of the X11 startup-notification protocol for a launch id, and the
// 20-byte pieces (the last one padded with zeros) its client messages carry.
std::string StartupRemoveMessage(std::string_view startup_id);
std::vector<std::string> StartupMessagePieces(std::string_view message);

// Screen pixels per logical pixel of the windowed game, from the environment:
// MF_WINDOW_SCALE when set (1 turns scaling off), else the
// desktop's own scale (GDK_SCALE, QT_SCALE_FACTOR, the Xft.dpi resource / 96), rounded
// down to a whole number, at least 1.
int WindowScale();

// The scale named by these settings (empty: unset); what WindowScale() reads.
int ScaleFromSettings(std::string_view forced, std::string_view gdk_scale,
                      std::string_view qt_scale_factor, std::string_view xft_dpi);

}  // namespace core::detail
