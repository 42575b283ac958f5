// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_look.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "core/window_icon.h"
#include "state.h"

namespace core {
namespace {

// A positive number at the start of `text`, or 0.
double Number(std::string_view text) {
  if (text.empty()) return 0;
  std::string s(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() || !(v > 0) ? 0 : v;
}

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// The Xft.dpi value of the X server's resources, which the desktop's settings daemon
// publishes. Xlib is opened at run time: it is there whenever SDL can talk to X.
std::string XftDpi() {
  if (Env("DISPLAY").empty()) return {};
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return {};
  using OpenDisplay = void* (*)(const char*);
  using ResourceString = char* (*)(void*);
  using CloseDisplay = int (*)(void*);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  auto resources = reinterpret_cast<ResourceString>(dlsym(xlib, "XResourceManagerString"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  std::string dpi;
  if (void* display = open && resources && close ? open(nullptr) : nullptr) {
    if (const char* all = resources(display)) {
      std::string_view text(all);
      for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (line.rfind("Xft.dpi:", 0) == 0) {
          line.remove_prefix(8);
          while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
          dpi = std::string(line);
        }
        at = end + 1;
      }
    }
    close(display);
  }
  dlclose(xlib);
  return dpi;
}

}  // namespace

void SetWindowIcon(std::string_view png) {
  detail::S().process.icon = png;
  if (SDL_Window* w = Window()) detail::ApplyWindowIcon(w);
}

namespace detail {

void ApplyWindowIcon(SDL_Window* window) {
  const std::string_view png = S().process.icon;
  if (png.empty() || !window) return;
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

int ScaleFromSettings(std::string_view forced, std::string_view gdkScale,
                      std::string_view qtScaleFactor, std::string_view xftDpi) {
  double scale = 1;
  if (!forced.empty()) {
    scale = Number(forced);
  } else if (double gdk = Number(gdkScale); gdk > 0) {
    scale = gdk;
  } else if (double qt = Number(qtScaleFactor); qt > 0) {
    scale = qt;
  } else if (double dpi = Number(xftDpi); dpi > 0) {
    scale = dpi / 96.0;
  }
  return std::max(1, static_cast<int>(std::floor(scale + 1e-9)));
}

int WindowScale() {
  const std::string_view forced = Env("MF_WINDOW_SCALE");
  const std::string_view gdk = Env("GDK_SCALE");
  const std::string_view qt = Env("QT_SCALE_FACTOR");
  // The X server is asked only when nothing closer says it.
  const std::string xft = forced.empty() && gdk.empty() && qt.empty() ? XftDpi() : "";
  return ScaleFromSettings(forced, gdk, qt, xft);
}

}  // namespace detail
}  // namespace core
