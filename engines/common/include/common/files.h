#pragma once
// Whole-file reads and atomic writes: a write goes to a temporary file beside the
// target, is flushed to disk and renamed over it, so an interrupted write leaves the
// old file whole.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Returns false and fills `error` (when given) if anything failed; the target is then
// unchanged.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Test hook: when set, WriteFileAtomic stops after writing this many bytes of the
// temporary file, as if the process died there (the temporary file is removed).
void SetWriteFailureAfterForTesting(long bytes);

}  // namespace common
