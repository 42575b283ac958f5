// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of file the programs write, through its game's own writer, while the write
// fails the way disks and folders make it fail: a full disk (at the write or at the
// flush), a folder made read-only, a folder standing where the file should be. The
// writer must report the failure with the system's reason, which its game shows, and
// the old file must stay whole with nothing left beside it. The faults come from the
// atomic write's hook; a full disk is also made for real, on a small tmpfs in a mount
// namespace of the test's own where the machine allows one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "common/files.h"
#include "common/scratch_dir.h"
#include "written_files.h"

namespace {

namespace fs = std::filesystem;
using written::CaseName;
using written::SaveCase;

struct Fault {
  const char* name;
  common::WriteStep step;
  int error;
};

void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

const Fault kFaults[] = {
    {"disk_full_on_write", common::WriteStep::kWrite, ENOSPC},
    {"disk_full_on_flush", common::WriteStep::kSync, ENOSPC},
    {"read_only_folder", common::WriteStep::kCreate, EACCES},
    {"folder_in_the_files_place", common::WriteStep::kReplace, EISDIR},
};

void MakeFolders() {
  for (const char* folder : written::kFolders) fs::create_directories(folder);
}

// Temporary files of the writer left beside the file.
int Leftovers(const SaveCase& c) {
  const fs::path file(c.file);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(file.filename().string() + ".tmp", 0) == 0) ++n;
  return n;
}

class WriteFault : public common::testing::InScratchDir,
                   public ::testing::WithParamInterface<std::tuple<SaveCase, Fault>> {
 protected:
  void TearDown() override {
    common::SetWriteFaultForTesting(common::WriteStep::kCreate, 0);
    common::testing::InScratchDir::TearDown();
  }
};

TEST_P(WriteFault, WriterSaysWhyAndTheOldFileStaysWhole) {
  const auto& [c, fault] = GetParam();
  MakeFolders();
  ASSERT_TRUE(c.save(0, nullptr));
  const auto old = common::ReadFile(c.file);
  ASSERT_TRUE(old);

  common::SetWriteFaultForTesting(fault.step, fault.error);
  std::string error;
  const bool saved = c.save(1, &error);
  common::SetWriteFaultForTesting(fault.step, 0);

  EXPECT_FALSE(saved);
  EXPECT_NE(error.find(std::strerror(fault.error)), std::string::npos) << error;
  EXPECT_EQ(common::ReadFile(c.file), old);
  EXPECT_EQ(Leftovers(c), 0);
  // The writer works again once the fault is gone.
  EXPECT_TRUE(c.save(1, nullptr));
  std::printf("%s %s, %s: %s: \"%s\"\n", c.kind, c.file, fault.name, saved ? "saved" : "refused",
              error.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, WriteFault,
                         ::testing::Combine(::testing::ValuesIn(written::kSaveCases),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return CaseName(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

constexpr int kNoTmpfs = 77;

bool WriteWhole(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// In the child: a user and mount namespace of its own, with a 64 KiB tmpfs at `mount_at`.
bool MountSmallTmpfs(const fs::path& mount_at) {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  WriteWhole("/proc/self/setgroups", "deny");
  if (!WriteWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return false;
  return ::mount("tmpfs", mount_at.c_str(), "tmpfs", 0, "size=64k") == 0;
}

class FullFileSystem : public common::testing::InScratchDir,
                       public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FullFileSystem, WriterSaysWhyAndTheOldFileStaysWhole) {
  const SaveCase& c = GetParam();
  const fs::path disk = fs::absolute("disk");
  fs::create_directory(disk);
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    if (!MountSmallTmpfs(disk)) ::_exit(kNoTmpfs);
    if (::chdir(disk.c_str()) != 0) ::_exit(1);
    MakeFolders();
    if (!c.save(0, nullptr)) ::_exit(2);
    const std::string old = common::ReadFile(c.file).value_or("");
    // Every page the file system has left goes to a filler.
    const int fd = ::open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string page(4096, 'x');
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    ::close(fd);
    std::string error;
    const bool saved = c.save(1, &error);
    const bool whole = common::ReadFile(c.file).value_or("") == old;
    const std::string line = std::string(saved ? "saved" : "refused") + "\n" +
                             (whole ? "whole" : "damaged") + "\n" + std::to_string(Leftovers(c)) +
                             "\n" + error;
    ::_exit(::write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0
                                                                                              : 3);
  }
  ::close(report[1]);
  std::string line;
  char buffer[512];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) line.append(buffer, n);
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoTmpfs)
    GTEST_SKIP() << "no tmpfs can be mounted here (no user and mount namespace)";
  ASSERT_EQ(WEXITSTATUS(status), 0) << line;

  EXPECT_EQ(line.rfind("refused\nwhole\n0\n", 0), 0u) << line;
  EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
  std::size_t message = 0;
  for (int i = 0; i < 3 && message != std::string::npos; ++i)
    message = line.find('\n', message) + 1;
  std::printf("%s %s, a full tmpfs: refused: \"%s\"\n", c.kind, c.file, line.c_str() + message);
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, FullFileSystem, ::testing::ValuesIn(written::kSaveCases),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
