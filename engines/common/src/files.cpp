// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace common {
namespace {
long g_fail_after = -1;
WriteStep g_fault_step = WriteStep::kCreate;
int g_fault_error = 0;

// The step fails as set by SetWriteFaultForTesting, errno and all.
bool Injected(WriteStep step) {
  if (g_fault_error == 0 || g_fault_step != step) return false;
  errno = g_fault_error;
  return true;
}

// Reads errno when called, so it has to run before a close or unlink that could overwrite the
// value.
std::string ErrnoText(const std::string& what, const std::filesystem::path& p) {
  return what + " " + p.string() + ": " + std::strerror(errno);
}

// A writer killed before its rename leaves NAME.tmpPID beside the target. Those of
// processes that are gone are removed by the next write of the same file; a live
// writer's temporary file is left alone.
void RemoveDeadWritersTemporaries(const std::filesystem::path& path) {
  // A bare name such as "rec.txt" has no parent path, and an empty path cannot be listed.
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number below 1,000,000,000, so std::stol cannot throw and the
    // value fits pid_t. A suffix such as "x1" is not a process id and is skipped.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const long pid = std::stol(digits);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 delivers nothing and just asks whether the process exists. A failure other than
    // ESRCH, such as EPERM for another user's process, means it is alive, so its file stays.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}
}  // namespace

void SetWriteFailureAfterForTesting(long bytes) { g_fail_after = bytes; }

void SetWriteFaultForTesting(WriteStep step, int error) {
  g_fault_step = step;
  g_fault_error = error;
}

FileLoad LoadFile(const std::filesystem::path& path) {
  FileLoad load;
  auto fail = [&](FileLoad::Status status, std::string reason) {
    load.status = status;
    load.reason = std::move(reason);
    load.bytes.clear();
    return load;
  };
  // POSIX reads: a folder or an unreadable file comes back with its reason, where the
  // stream classes would throw from deep inside a read. O_NONBLOCK keeps a pipe from
  // holding up the open; only a regular file is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR counts as missing too: in "rec.txt/inside" a plain file stands where a folder should
    // be.
    return fail(err == ENOENT || err == ENOTDIR ? FileLoad::Status::kMissing
                                                : FileLoad::Status::kUnreadable,
                std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return fail(FileLoad::Status::kUnreadable, folder ? "a folder" : "not a regular file");
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(FileLoad::Status::kUnreadable, std::strerror(err));
    }
    if (n == 0) break;
    load.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  load.status = FileLoad::Status::kLoaded;
  return load;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  FileLoad load = LoadFile(path);
  if (!load.loaded()) return std::nullopt;
  return std::move(load.bytes);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data,
                     std::string* error) {
  std::filesystem::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid());
  int fd = Injected(WriteStep::kCreate)
               ? -1
               : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create", tmp);
    return false;
  }
  std::size_t limit = data.size();
  bool simulated_crash = false;
  if (g_fail_after >= 0 && static_cast<std::size_t>(g_fail_after) < limit) {
    limit = static_cast<std::size_t>(g_fail_after);
    simulated_crash = true;
  }
  std::size_t done = 0;
  while (done < limit) {
    ssize_t n = Injected(WriteStep::kWrite) ? -1 : ::write(fd, data.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = ErrnoText("cannot write", tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (simulated_crash) {
    ::close(fd);
    ::unlink(tmp.c_str());
    if (error) *error = "write interrupted";
    return false;
  }
  // Closed whatever the flush said; the flush's reason is the one told.
  const bool synced = !Injected(WriteStep::kSync) && ::fsync(fd) == 0;
  const int sync_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    if (!synced) errno = sync_error;
    if (error) *error = ErrnoText("cannot flush", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  if (Injected(WriteStep::kReplace) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot replace", path);
    ::unlink(tmp.c_str());
    return false;
  }
  RemoveDeadWritersTemporaries(path);
  return true;
}

}  // namespace common
