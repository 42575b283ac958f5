// SPDX-License-Identifier: GPL-3.0-or-later
// Each program on a private X server ends on SIGTERM, SIGINT and SIGHUP: on its first
// screen, and with its message box on the screen, where an SDL program waits inside
// SDL for the box (shown by a forked process) and a form program in the box's own event
// loop. The box must not stay on the screen after the program. Skipped where Xvfb is
// not installed (scripts/setup-deps installs it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "common/files.h"
#include "common/private_x_server.h"

// Last: it brings Xlib and its macros.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far above what any case takes: a program still there after this has not ended at all.
constexpr auto kGiveUp = std::chrono::seconds(20);

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A private X server (see common/private_x_server.h) and a connection to it.
class PrivateDisplay {
 public:
  bool Start() {
    server_.emplace("1280x1024x24");
    if (server_->name().empty()) return false;
    display_ = XOpenDisplay(server_->name().c_str());
    return display_ != nullptr;
  }
  ~PrivateDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  const std::string& name() const { return server_->name(); }

  // Top-level windows on the screen, of that name or of any name.
  int Windows(const char* name) const {
    XSync(display_, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return 0;
    int shown = 0;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
      if (!name || Name(children[i]) == name) ++shown;
    }
    if (children) XFree(children);
    return shown;
  }

  // SDL's box draws with the X core fonts, which a bare server lacks.
  bool HasCoreFonts() const {
    int count = 0;
    char** fonts = XListFonts(display_, "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 1, &count);
    if (fonts) XFreeFontNames(fonts);
    return count > 0;
  }

 private:
  std::string Name(::Window w) const {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items,
                           &after, &data) == Success &&
        data) {
      name.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    } else if (char* old = nullptr; XFetchName(display_, w, &old) && old) {
      name = old;
      XFree(old);
    }
    return name;
  }

  std::optional<common::testing::PrivateXServer> server_;
  Display* display_ = nullptr;
};

PrivateDisplay* display = nullptr;

class SignalsTest : public ::testing::Environment {
 public:
  void SetUp() override {
    // A window that went away between the listing and the look at it is no fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display = new PrivateDisplay;
    if (!display->Start()) {
      delete display;
      display = nullptr;
    }
  }
  void TearDown() override { delete display; }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SignalsTest);

struct Case {
  const char* name;
  const char* folder;  // the runtime folder under MF_RUN_DIR, run from a copy
  const char* exe;     // the program in it, or a driver that shows a form program's box
  std::function<void(const fs::path&)> prepare;
  const char* audio = "dummy";   // SDL_AUDIODRIVER
  const char* window = nullptr;  // what must be on the screen: windows of this name,
  int windows = 1;               //   or of any name when none is given
  bool sdl_box = false;          // needs the X core fonts
};

void Keep(const fs::path&) {}
void Remove(const fs::path& file) {
  fs::remove(file);
}
void FolderInstead(const fs::path& file) {
  fs::remove(file);
  fs::create_directory(file);
}

const Case kCases[] = {
    {"cryptfield", "cryptfield", "./cryptfield", Keep},
    {"cryptfield_box", "cryptfield", MF_CRYPTFIELD_BOX,
     [](const fs::path& d) { FolderInstead(d / "data/mini.txt"); }, "dummy", nullptr, 2},
    {"sparkfuse", "sparkfuse", "./sparkfuse", Keep},
    {"sparkfuse_box", "sparkfuse", "./sparkfuse",
     [](const fs::path& d) { Remove(d / "data/texpack1.mpx"); }, "dummy", "Error", 1, true},
    {"krt", "krt", "./krt", Keep},
    // Before the window: the engine library is missing.
    {"krt_box", "krt", "./krt", [](const fs::path& d) { Remove(d / "DLL/libzetra.so"); }, "dummy",
     "Error", 1, true},
    {"krt_zodud", "krt_zodud", "./krt_zodud", Keep},
    {"krt_zodud_box", "krt_zodud", MF_KRT_ZODUD_BOX, Keep, "dummy", nullptr, 2},
    {"minebot", "minebot", "./minebot", Keep},
    {"minebot_box", "minebot", "./minebot", Keep, "no_such_driver", "Sound Initial Error", 1, true},
    {"loco_z47", "loco_z47", "./loco_z47", Keep},
    {"loco_z47_box", "loco_z47", "./loco_z47",
     [](const fs::path& d) { FolderInstead(d / "top.txt"); }, "dummy", "Error", 1, true},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct Signal {
  int number;
  const char* name;
};
void PrintTo(const Signal& s, std::ostream* os) {
  *os << s.name;
}
const Signal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class Signals : public ::testing::TestWithParam<std::tuple<Case, Signal>> {};

TEST_P(Signals, EndTheProgramAndItsBox) {
  const auto& [c, sig] = GetParam();
  if (!display) GTEST_SKIP() << "no Xvfb to show the windows on";
  if (c.sdl_box && !display->HasCoreFonts())
    GTEST_SKIP() << "SDL's box cannot show: the X server has no core fonts (xfonts-base)";
  ASSERT_EQ(display->Windows(nullptr), 0) << "a window of an earlier case is still there";

  const fs::path dir = fs::temp_directory_path() /
                       ("mf_signals_" + std::to_string(::getpid()) + "_" + c.name + "_" + sig.name);
  fs::remove_all(dir);
  fs::copy(fs::path(MF_RUN_DIR) / c.folder, dir, fs::copy_options::recursive);
  c.prepare(dir);
  const fs::path out = dir / "output.txt";

  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // A group of its own, so that whatever it leaves behind can be ended after the checks.
    ::setpgid(0, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (!std::freopen(out.c_str(), "w", stderr)) ::_exit(126);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    for (const char* v : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XAUTHORITY"}) ::unsetenv(v);
    ::setenv("DISPLAY", display->name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("SDL_AUDIODRIVER", c.audio, 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);  // as on a desktop; SDL's box picks its fonts by it
    // Qt's X11 keymap reader (libxkbcommon-x11) hands strndup a longer length than its
    // buffer: harmless, as the string ends inside it, but a report under the strict
    // string checks of the sanitizer build. Not our code, and only on a real X server.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      ::setenv("ASAN_OPTIONS", (std::string(asan) + ":strict_string_checks=0").c_str(), 1);
    ::execl(c.exe, c.exe, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto output = [&] { return common::ReadFile(out).value_or(""); };
  int status = 0;
  bool ended = false;
  auto start = Clock::now();
  while (display->Windows(c.window) < c.windows && Clock::now() - start < kGiveUp) {
    if (::waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double shown_after = SecondsSince(start);
  const bool shown = !ended && display->Windows(c.window) >= c.windows;
  if (shown) {
    ::kill(child, sig.number);
    start = Clock::now();
    while (Clock::now() - start < kGiveUp && !(ended = ::waitpid(child, &status, WNOHANG) == child))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double seconds = SecondsSince(start);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  // What the program left on the screen goes with its connection; give the server a moment.
  auto gone = Clock::now();
  while (display->Windows(nullptr) > 0 && SecondsSince(gone) < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int left = display->Windows(nullptr);
  ::kill(-child, SIGKILL);
  const std::string text = output();
  fs::remove_all(dir);

  ASSERT_TRUE(shown) << "the window did not show (after " << shown_after << " s):\n" << text;
  ASSERT_TRUE(ended) << "still running " << kGiveUp.count() << " s after " << sig.name << ":\n"
                     << text;
  EXPECT_EQ(left, 0) << "windows left on the screen after the program ended";
  // Ended by the signal itself, or by the program's own way out on a quit request.
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig.number) ||
              (WIFEXITED(status) && WEXITSTATUS(status) == 0))
      << "status " << status << "\n"
      << text;
  std::printf("%s, %s: ended %s %d after %.3f s\n", c.name, sig.name,
              WIFSIGNALED(status) ? "by signal" : "with status",
              WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status), seconds);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Signals,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kSignals)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
