// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_look.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/window_icon.h"
#include "state.h"

// Last: it brings Xlib and its macros.
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

namespace core {
namespace {

// A positive number at the start of `text`, or 0.
double Number(std::string_view text) {
  if (text.empty()) return 0;
  std::string s(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Trailing text is ignored, so "1.5x" gives 1.5. Text without a number, negatives and NaN give
  // 0.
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
          // Copied into a string because the resource text belongs to the display connection,
          // which is closed below.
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

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

// The launch id a launcher that waits for our window passes (X11 startup notification).
std::string StartupId() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  return id ? id : "";
}

// The executable's file name: the instance part of WM_CLASS, as SDL would give it.
std::string ProgramName() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string_view p(path, static_cast<std::size_t>(n));
  return std::string(p.substr(p.rfind('/') + 1));
}

// SDL 2.26 would give the class in both parts of WM_CLASS; the instance stays the
// program's name, which is what resources and window rules are written against.
void NameX11Window(Display* display, ::Window window, const std::string& startup_id) {
  std::string& id = detail::S().process.desktop_id;
  if (!id.empty()) {
    std::string instance = ProgramName();
    if (instance.empty()) instance = id;
    XClassHint hint{instance.data(), id.data()};
    XSetClassHint(display, window, &hint);
  }
  if (!startup_id.empty())
    XChangeProperty(display, window, XInternAtom(display, "_NET_STARTUP_ID", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(startup_id.data()),
                    static_cast<int>(startup_id.size()));
}

void SendStartupMessage(Display* display, ::Window from, std::string_view message) {
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  bool first = true;
  for (const std::string& piece : detail::StartupMessagePieces(message)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = from;
    event.xclient.message_type = first ? begin : more;
    event.xclient.format = 8;
    std::memcpy(event.xclient.data.b, piece.data(), piece.size());
    XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    first = false;
  }
  XFlush(display);
}

}  // namespace

void SetWindowIcon(std::string_view png) {
  detail::S().process.icon = png;
  if (SDL_Window* w = Window()) detail::ApplyWindowIcon(w);
}

void SetDesktopId(std::string_view id) {
  std::string& kept = detail::S().process.desktop_id;
  kept = id;
  // SDL 2.26 reads the Wayland app id from the environment when its video starts, and
  // takes no hint for it; a name the user set is kept.
  if (!kept.empty()) setenv("SDL_VIDEO_WAYLAND_WMCLASS", kept.c_str(), 0);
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

unsigned FirstShowFlags() {
  const bool named = !S().process.desktop_id.empty() || !StartupId().empty();
  return OnX11() && named ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
}

void ShowOnDesktop(SDL_Window* window) {
  const std::string startup_id = StartupId();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool x11 = OnX11() && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  if (x11) NameX11Window(info.info.x11.display, info.info.x11.window, startup_id);
  SDL_ShowWindow(window);
  // SDL 2.26 completes no startup notification on X11: without the "remove" message the
  // launcher shows a busy cursor until it gives up. (On Wayland SDL activates the window
  // with XDG_ACTIVATION_TOKEN itself.) A program started from this one is not ours.
  if (x11 && !startup_id.empty()) {
    SendStartupMessage(info.info.x11.display, info.info.x11.window,
                       StartupRemoveMessage(startup_id));
    unsetenv("DESKTOP_STARTUP_ID");
  }
}

std::string StartupRemoveMessage(std::string_view startup_id) {
  // A value with a space, quote or backslash is quoted, its quotes and backslashes escaped.
  std::string message = "remove: ID=";
  if (startup_id.find_first_of(" \"\\") == std::string_view::npos)
    return message.append(startup_id);
  message += '"';
  for (char c : startup_id) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  return message += '"';
}

std::vector<std::string> StartupMessagePieces(std::string_view message) {
  // The terminating zero byte is part of the message.
  constexpr std::size_t kPiece = 20;
  std::string whole(message);
  whole.push_back('\0');
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < whole.size(); at += kPiece) {
    std::string piece = whole.substr(at, kPiece);
    piece.resize(kPiece, '\0');
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

int ScaleFromSettings(std::string_view forced, std::string_view gdk_scale,
                      std::string_view qt_scale_factor, std::string_view xft_dpi) {
  double scale = 1;
  if (!forced.empty()) {
    scale = Number(forced);
  } else if (double gdk = Number(gdk_scale); gdk > 0) {
    scale = gdk;
  } else if (double qt = Number(qt_scale_factor); qt > 0) {
    scale = qt;
  } else if (double dpi = Number(xft_dpi); dpi > 0) {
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
