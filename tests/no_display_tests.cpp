// SPDX-License-Identifier: GPL-3.0-or-later
// Each program started as a user would start it from a terminal, once with DISPLAY naming
// an X server that is not there and once with no display at all: it must end by itself
// with a message that names the display and a non-zero status, not run on unseen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/files.h"

namespace {

namespace fs = std::filesystem;

// A program still running after this long has not noticed the missing display at all.
constexpr auto kGiveUp = std::chrono::seconds(30);

struct Outcome {
  bool ended = false;
  int status = 0;  // exit status, or 128 + signal
  std::string stderr_text;
  double seconds = 0;
};

// An X display number with no server behind it.
std::string AbsentDisplay() {
  for (int n = 99;; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
  }
}

Outcome RunWithout(const std::string& game, const char* display) {
  const fs::path source = fs::path(MF_RUN_DIR) / game;
  const fs::path dir = fs::temp_directory_path() /
                       ("mf_nodisplay_" + std::to_string(::getpid()) + "_" + game);
  fs::remove_all(dir);
  fs::copy(source, dir, fs::copy_options::recursive);
  const fs::path err = dir / "stderr.txt";

  std::fflush(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (!std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout))
      ::_exit(126);
    // What a terminal of a fresh login has: none of the test suite's driver choices.
    for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "QT_QPA_PLATFORM",
                          "WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"})
      ::unsetenv(v);
    if (display) ::setenv("DISPLAY", display, 1);
    const std::string exe = "./" + game;
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome out;
  int status = 0;
  while (std::chrono::steady_clock::now() - start < kGiveUp) {
    if (::waitpid(child, &status, WNOHANG) == child) {
      out.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!out.ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out.stderr_text = common::ReadFile(err).value_or("");
  fs::remove_all(dir);
  return out;
}

class NoDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(NoDisplay, ProgramEndsWithAMessageNamingTheDisplay) {
  const std::string game = GetParam();
  const std::string absent = AbsentDisplay();
  for (const char* display : {absent.c_str(), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(display ? std::string("DISPLAY=") + display : "DISPLAY unset");
    Outcome o = RunWithout(game, display);
    ASSERT_TRUE(o.ended) << "still running; stderr:\n" << o.stderr_text;
    // An ordinary failure status: not 0, and not a crash or an abort.
    EXPECT_TRUE(o.status > 0 && o.status < 128) << o.status << "\n" << o.stderr_text;
    EXPECT_NE(o.stderr_text.find(display ? "\"" + std::string(display) + "\"" : "DISPLAY"),
              std::string::npos)
        << o.stderr_text;
    std::printf("%s, %s: status %d after %.2f s\n", game.c_str(),
                display ? display : "no DISPLAY", o.status, o.seconds);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, NoDisplay,
                         ::testing::Values("cryptfield", "sparkfuse", "krt", "krt_zodud",
                                           "minebot", "loco_z47"));

}  // namespace
