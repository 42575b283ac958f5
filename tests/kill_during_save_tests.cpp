// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of file the programs write (records, settings, scores, maps), written by the
// game's own save function in a child process that is killed with SIGKILL at a random
// moment, a thousand times: the file on disk is always the whole old or the whole new
// one, never empty, short or mixed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "written_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 1000;

using written::SaveCase;

class KillDuringSave : public common::testing::InScratchDir,
                       public ::testing::WithParamInterface<SaveCase> {};

TEST_P(KillDuringSave, FileIsAlwaysWholeOldOrWholeNew) {
  const SaveCase& c = GetParam();
  for (const char* folder : written::kFolders) fs::create_directories(folder);
  ASSERT_TRUE(c.save(1, nullptr));
  const std::string fresh = *common::ReadFile(c.file);
  ASSERT_TRUE(c.save(0, nullptr));
  const std::string old = *common::ReadFile(c.file);
  ASSERT_NE(old, fresh);

  // How long one save takes here, so the kills spread over whole saves.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(c.save(i % 2, nullptr));
  const auto save_us = std::max<long>(
      1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                 .count() /
             20);

  std::mt19937 random(20261215);
  int inside_a_write = 0, damaged = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::fflush(nullptr);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternate old and new for ever, so every moment of a save is a possible kill. The
      // kill is timed from the end of the first save: a fresh child's first save can take
      // far longer than a save in the parent (copy-on-write faults under sanitizers, a busy
      // machine), and a kill before any write would prove nothing.
      ::close(ready[0]);
      for (int i = 0;; ++i) {
        c.save(i % 2, nullptr);
        if (i == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, 3 * save_us + 200)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto now = common::ReadFile(c.file);
    if (!now || (*now != old && *now != fresh)) ++damaged;
    // A kill before the rename leaves the temporary file beside the target.
    fs::path folder = fs::path(c.file).parent_path();
    for (const auto& e : fs::directory_iterator(folder.empty() ? fs::path(".") : folder)) {
      if (e.path().filename().string().rfind(fs::path(c.file).filename().string() + ".tmp", 0) ==
          0) {
        ++inside_a_write;
        fs::remove(e.path());
      }
    }
  }
  EXPECT_EQ(damaged, 0);
  // Without kills landing inside writes the test would prove nothing.
  EXPECT_GT(inside_a_write, kKills / 10);
  std::printf("%s %s: %d kills, %d inside a write, %d damaged (one save %ld us)\n", c.kind, c.file,
              kKills, inside_a_write, damaged, save_us);
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, KillDuringSave, ::testing::ValuesIn(written::kSaveCases),
                         [](const auto& info) { return written::CaseName(info.param); });

}  // namespace
