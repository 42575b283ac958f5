#include "window_look.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "core/window_icon.h"

namespace core {
namespace {

std::string_view g_icon;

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

// The Xft.dpi line of the X resources, as the desktop's settings daemon publishes it.
std::string XftDpi() {
  if (Env("DISPLAY").empty()) return {};
  FILE* p = popen("xrdb -query 2>/dev/null", "r");
  if (!p) return {};
  std::string dpi;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string_view l(line);
    if (l.rfind("Xft.dpi:", 0) == 0) {
      l.remove_prefix(8);
      while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
      dpi = std::string(l);
    }
  }
  pclose(p);
  return dpi;
}

}  // namespace

void SetWindowIcon(std::string_view png) {
  g_icon = png;
  if (SDL_Window* w = Window()) detail::ApplyWindowIcon(w);
}

namespace detail {

void ApplyWindowIcon(SDL_Window* window) {
  if (g_icon.empty() || !window) return;
  SDL_RWops* rw = SDL_RWFromConstMem(g_icon.data(), static_cast<int>(g_icon.size()));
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
