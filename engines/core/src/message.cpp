// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/message.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/app.h"
#include "state.h"

// Last: it brings Xlib and its macros.
#include <SDL2/SDL_syswm.h>

namespace core {
namespace {

using detail::S;

// A message box would block a run nobody watches, or fail without a display.
bool NoOneToShow() {
  if (Headless()) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(display && *display) && !(wayland && *wayland);
}

// SDL's X11 box places itself at its parent's position plus the parent's offset inside
// the parent's own parent. Inside a window manager's frame that offset is the frame's
// border; with no window manager the game's window is a child of the root, and its whole
// position on the screen is counted twice, which puts the box at the lower right, or off
// the screen. Only then is the box given a stand-in parent: an unmapped window, never
// framed, placed and sized so that the same sum lands on the game's window.
bool OffsetCountedTwice(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children, &count))
    return false;
  if (children) XFree(children);
  return parent == root;
}

struct Rect {
  int x, y, width, height;
};

// The box lands at 2 * anchor + (anchor size - box size) / 2 across and / 3 down; an odd
// position loses its half in the halving, which the size gives back.
Rect AnchorOver(int x, int y, int width, int height) {
  const int ax = x >> 1, ay = y >> 1;
  return {ax, ay, width + 2 * (x - 2 * ax), height + 3 * (y - 2 * ay)};
}

SDL_Window* StandInParent(SDL_Window* window) {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const Rect a = AnchorOver(x, y, w, h);
  SDL_Window* stand_in =
      SDL_CreateWindow("", a.x, a.y, a.width, a.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!stand_in) return nullptr;
  // The box is made by another connection to the server: it must find the window there.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(stand_in, &info) && info.subsystem == SDL_SYSWM_X11)
    XSync(info.info.x11.display, False);
  return stand_in;
}

// While a box shows, the program waits inside SDL for it to close, and SDL's own handlers
// of SIGTERM and SIGINT only queue a quit event that nobody reads until then: the signal
// would be lost. For as long as the box shows, those signals take their default action
// instead, and the process SDL starts for the box (forked on X11, zenity on Wayland)
// dies with the program, so no box is left on the screen (SIGHUP, which SDL leaves
// alone, ends the program the same way). Ending there loses nothing: the thread is
// inside the box, between two writes, and every write is atomic.
std::atomic<pid_t> box_owner{0};

void BoxEndsWithItsOwner() {
  const pid_t owner = box_owner.load();
  if (owner == 0) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != owner) ::_exit(1);  // the owner ended before the line above
}

class SignalsEndTheBox {
 public:
  SignalsEndTheBox() {
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, BoxEndsWithItsOwner); });
    box_owner = ::getpid();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &dfl, &term_);
    ::sigaction(SIGINT, &dfl, &int_);
  }
  ~SignalsEndTheBox() {
    ::sigaction(SIGTERM, &term_, nullptr);
    ::sigaction(SIGINT, &int_, nullptr);
    box_owner = 0;
  }
  SignalsEndTheBox(const SignalsEndTheBox&) = delete;
  SignalsEndTheBox& operator=(const SignalsEndTheBox&) = delete;

 private:
  struct sigaction term_ {};
  struct sigaction int_ {};
};

}  // namespace

void ShowMessage(std::string_view caption, std::string_view text, MessageKind kind) {
  SDL_Window* parent = Window();
  {
    auto& p = S().process;
    std::lock_guard lock(p.messages_mutex);
    p.messages.push_back(
        {std::string(caption), std::string(text), kind, parent ? SDL_GetWindowID(parent) : 0});
  }
  std::string c(caption), t(text);
  if (!NoOneToShow()) {
    Uint32 flags = kind == MessageKind::kError     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageKind::kWarning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* stand_in = parent && OffsetCountedTwice(parent) ? StandInParent(parent) : nullptr;
    int shown;
    {
      SignalsEndTheBox signals;
      shown = SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), stand_in ? stand_in : parent);
    }
    if (stand_in) SDL_DestroyWindow(stand_in);
    if (shown == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
}

std::vector<RecordedMessage> RecordedMessages() {
  auto& p = S().process;
  std::lock_guard lock(p.messages_mutex);
  return p.messages;
}

void ClearRecordedMessages() {
  auto& p = S().process;
  std::lock_guard lock(p.messages_mutex);
  p.messages.clear();
}

}  // namespace core
