// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texture archive ("*.mpx"): a zip file whose entries are AES-256 encrypted with one
// password. Pictures are stored flat, by file name; names are matched ignoring case.
//
// Reading never trusts the file: every entry is read to its end and checked (a wrong
// password may pass the zip's quick password check and only show as a failed
// authentication at the end), sizes are capped, and any fault comes back as an error
// with a message instead of data.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace murga {

enum class ArchiveError {
  kNone,
  kNoArchive,      // the file is missing or unreadable
  kDamaged,        // not a zip, or the entry's data is broken
  kNoEntry,        // no entry of that name
  kWrongPassword,  // the entry does not decrypt with the password
  kTooLarge,       // the entry claims more than kMaxEntryBytes
};

// Larger entries are refused: no picture of ours comes near it, and a damaged header
// must not make us allocate whatever it claims.
inline constexpr std::uint64_t kMaxEntryBytes = 64u << 20;

struct ArchiveRead {
  ArchiveError error = ArchiveError::kNone;
  std::string data;     // the entry's bytes when error is kNone
  std::string message;  // why it failed, for the player
};

struct ArchiveEntry {
  std::string name;
  std::string data;
  friend bool operator==(const ArchiveEntry&, const ArchiveEntry&) = default;
};

// One entry of the archive file at `path` (a resolved file-system path).
ArchiveRead ReadArchiveEntry(const std::filesystem::path& path, std::string_view name,
                             std::string_view password);
// The same from the archive's bytes in memory.
ArchiveRead ReadArchiveEntryFromMemory(std::string_view archive, std::string_view name,
                                       std::string_view password);

// Every entry, in the archive's order; false with `error` filled on any fault.
bool ReadAllEntries(std::string_view archive, std::string_view password,
                    std::vector<ArchiveEntry>* entries, std::string* error = nullptr);

// The archive bytes holding `entries` in the given order, each deflated and encrypted
// with `password` (an empty password stores them unencrypted). Entry times are fixed,
// so only the encryption salts differ between two packings of the same pictures.
bool BuildArchive(const std::vector<ArchiveEntry>& entries, std::string_view password,
                  std::string* archive, std::string* error = nullptr);

const char* ArchiveErrorName(ArchiveError error);

}  // namespace murga
