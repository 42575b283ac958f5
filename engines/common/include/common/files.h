// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and atomic writes: a write goes to a temporary file beside the
// target, is flushed to disk and renamed over it, so an interrupted write leaves the
// old file whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// What reading a whole file gave: its bytes, or why there are none. Every game reads
// its files through this and keeps only its own parse and serialise pair.
struct FileLoad {
  enum class Status : std::uint8_t {
    kLoaded,
    kMissing,     // nothing of that name
    kUnreadable,  // there, but no file to read (a folder, a device) or refused
  };
  Status status = Status::kMissing;
  std::string bytes;   // the whole file when loaded
  std::string reason;  // the system's words when not

  bool loaded() const { return status == Status::kLoaded; }
};

// Never blocks on a pipe or a device: only a regular file is read.
FileLoad LoadFile(const std::filesystem::path& path);
// The bytes alone, for callers to whom missing and unreadable are alike.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Returns false and fills `error` (when given) if anything failed; the target is then
// unchanged.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Test hook: when set, WriteFileAtomic stops after writing this many bytes of the
// temporary file, as if the process died there (the temporary file is removed).
void SetWriteFailureAfterForTesting(long bytes);

// Test hook: every WriteFileAtomic fails at `step` as the system would fail it there,
// with `error` as errno: a full disk (ENOSPC at kWrite or kSync), a folder made
// read-only (EACCES at kCreate), a folder standing where the file should be (EISDIR at
// kReplace). An error of 0 ends the faults.
enum class WriteStep : std::uint8_t { kCreate, kWrite, kSync, kReplace };
void SetWriteFaultForTesting(WriteStep step, int error);

}  // namespace common
