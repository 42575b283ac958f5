// SPDX-License-Identifier: GPL-3.0-or-later
// Each installed program started as its menu entry starts it, on a private X server with
// a launch id: its window's WM_CLASS is the entry's id (instance: the program's name),
// the entry names that class, and the launcher is told the start is over.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/files.h"
#include "common/installed_game.h"
#include "common/private_x_server.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;

// A program that has shown nothing after this long will not.
constexpr auto kGiveUp = std::chrono::seconds(60);

std::string EntryField(const std::string& entry, const std::string& key) {
  const std::string start = "\n" + key + "=";
  const std::size_t at = entry.find(start);
  if (at == std::string::npos) return {};
  const std::size_t from = at + start.size();
  return entry.substr(from, entry.find('\n', from) - from);
}

using common::testing::PrivateXServer;

struct Seen {
  std::optional<std::pair<std::string, std::string>> wm_class;  // instance, class
  std::optional<std::string> startup_message;
};

class WindowIdentity : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowIdentity, WindowClassIsTheEntrysIdAndTheStartupEnds) {
  const std::string id = std::string("org.minefieldcollection.") + GetParam();
  common::testing::InstalledCollection& installed = common::testing::InstalledCollection::Get();
  ASSERT_TRUE(installed.ok());
  const std::string entry =
      "\n" +
      common::ReadFile(installed.prefix() / "share/applications" / (id + ".desktop")).value_or("");
  EXPECT_EQ(EntryField(entry, "StartupWMClass"), id);
  const std::string program = EntryField(entry, "Exec");
  ASSERT_FALSE(program.empty());

  PrivateXServer server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  Display* display = XOpenDisplay(server.name().c_str());
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask | PropertyChangeMask);
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  XSync(display, False);

  const fs::path home = fs::temp_directory_path() / ("mf_identity_" + std::to_string(::getpid()));
  fs::create_directories(home);
  const std::string launch_id = "test-" + id + "-" + std::to_string(::getpid()) + "_TIME0";
  const pid_t child = ::fork();
  if (child == 0) {
    // What a menu starts a program with: none of the suite's headless drivers.
    for (const char* v :
         {"SDL_VIDEODRIVER", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "MF_USER_DATA", "XDG_DATA_HOME"})
      ::unsetenv(v);
    ::setenv("DISPLAY", server.name().c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("DESKTOP_STARTUP_ID", launch_id.c_str(), 1);
    // Under the sanitizers: Qt's X11 plugin has libxkbcommon strndup a counted keymap name
    // that has no terminator, which strict string checks take for an overflow.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      ::setenv("ASAN_OPTIONS", (std::string(asan) + ":strict_string_checks=0").c_str(), 1);
    const std::string exe = (installed.prefix() / "games" / program).string();
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  Seen seen;
  std::string message;
  const auto start = std::chrono::steady_clock::now();
  while ((!seen.wm_class || !seen.startup_message) &&
         std::chrono::steady_clock::now() - start < kGiveUp) {
    if (!XPending(display)) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      ::poll(&fd, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !seen.wm_class) {
      XClassHint hint{};
      if (XGetClassHint(display, event.xmap.window, &hint)) {
        seen.wm_class = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    } else if (event.type == ClientMessage &&
               (event.xclient.message_type == begin || event.xclient.message_type == more)) {
      if (event.xclient.message_type == begin) message.clear();
      for (char c : event.xclient.data.b) {
        if (c == '\0') {
          seen.startup_message = message;
          break;
        }
        message += c;
      }
    }
  }
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  std::error_code ec;
  fs::remove_all(home, ec);

  ASSERT_TRUE(seen.wm_class) << "no window with a class was shown";
  EXPECT_EQ(seen.wm_class->first, program);
  EXPECT_EQ(seen.wm_class->second, id);
  ASSERT_TRUE(seen.startup_message) << "no startup-notification message";
  EXPECT_EQ(*seen.startup_message, "remove: ID=" + launch_id);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, WindowIdentity,
                         ::testing::Values("Cryptfield", "Sparkfuse", "Krt", "KrtZodud", "Minebot",
                                           "LocoZ47"));

}  // namespace
