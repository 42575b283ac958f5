// SPDX-License-Identifier: GPL-3.0-or-later
#include "murga/archive.h"

#include <zip.h>

#include <cstring>
#include <iterator>
#include <memory>

#include "common/files.h"

namespace murga {

namespace {

// 2000-01-01 00:00 UTC: a fixed time for every entry, so packing the same pictures
// twice differs only in the random encryption salts.
constexpr time_t kEntryTime = 946684800;

// Ends a reading handle with zip_discard, which writes nothing back, while zip_close would commit
// changes. Both readers hold their archive through this deleter, so every early return releases
// the handle and the source it owns. BuildArchive works with a raw pointer instead, because it has
// to reach zip_close.
struct ZipDiscard {
  void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

// Every failed read builds its result here, so an error comes with empty data even when part of
// the entry was already decrypted.
ArchiveRead Fail(ArchiveError error, std::string message) {
  return {error, {}, std::move(message)};
}

int ZipCode(zip_error_t* e) {
  return e ? zip_error_code_zip(e) : ZIP_ER_OK;
}

// The text belongs to the error object, so it is copied before zip_error_fini frees it.
std::string ZipText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

// The handle reads straight from `bytes`: libzip neither copies nor frees them, so they must
// outlive the returned handle. On failure the result is null and `why` says what went wrong; on
// success `why` is left alone.
ZipPtr OpenFromMemory(std::string_view bytes, std::string* why) {
  // libzip takes no bytes for an archive without entries; a file cut to nothing is not.
  if (bytes.empty()) {
    *why = "the file is empty";
    return nullptr;
  }
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    *why = zip_error_strerror(&err);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    *why = zip_error_strerror(&err);
    // A failed open leaves the source with the caller. After a successful one the handle owns it,
    // so only this path frees it.
    zip_source_free(src);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  return ZipPtr(za);
}

// Reads entry `index` to its end. Encrypted entries only prove the password at the end
// (the authentication code, or the CRC), so nothing is returned before that.
ArchiveRead ReadIndex(zip_t* za, zip_uint64_t index, std::string_view password) {
  zip_stat_t st;
  zip_stat_init(&st);
  // The size must be known, because the buffer is allocated from it and the end of the data is
  // checked against it.
  if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Fail(ArchiveError::kDamaged, "its directory is damaged");
  if (st.size > kMaxEntryBytes)
    return Fail(ArchiveError::kTooLarge,
                "the entry is too large (" + std::to_string(st.size) + " bytes)");
  // Checked first: libzip 1.7 leaks when asked to open an entry in a method it lacks.
  if (st.valid & ZIP_STAT_ENCRYPTION_METHOD &&
      !zip_encryption_method_supported(st.encryption_method, 0))
    return Fail(ArchiveError::kDamaged, "the entry is encrypted in an unknown way");
  if (st.valid & ZIP_STAT_COMP_METHOD && !zip_compression_method_supported(st.comp_method, 0))
    return Fail(ArchiveError::kDamaged, "the entry is compressed in an unknown way");
  // libzip wants a terminated string, which a string_view does not promise. A null password makes
  // it report an encrypted entry as ZIP_ER_NOPASSWD, which is told as a wrong password below.
  std::string pw(password);
  zip_file_t* f = zip_fopen_index_encrypted(za, index, 0, pw.empty() ? nullptr : pw.c_str());
  if (!f) {
    int code = ZipCode(zip_get_error(za));
    if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD)
      return Fail(ArchiveError::kWrongPassword, "wrong password");
    return Fail(ArchiveError::kDamaged, "the entry cannot be opened (" + ZipText(code) + ")");
  }
  std::string data(static_cast<std::size_t>(st.size), '\0');
  std::size_t got = 0;
  int code = ZIP_ER_OK;
  for (;;) {
    // One byte more than expected is asked for, so an entry longer than its
    // directory says is caught as well.
    char spare;
    // For an entry of 5000 bytes the reads ask for what is left until `got` is 5000, then for one
    // byte into `spare`. A result of 0 there is the proper end; a result of 1 means the entry is
    // too long.
    char* dst = got < data.size() ? data.data() + got : &spare;
    zip_uint64_t want = got < data.size() ? data.size() - got : 1;
    zip_int64_t n = zip_fread(f, dst, want);
    if (n < 0) {
      code = ZipCode(zip_file_get_error(f));
      break;
    }
    // An entry that ends early also leaves here; the comparison of `got` with the expected size
    // after the loop catches it.
    if (n == 0) break;
    if (got >= data.size()) {
      code = ZIP_ER_INCONS;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  // Closing can report an error of its own. It counts only when reading went well, so the first
  // failure is the one told.
  int close_code = zip_fclose(f);
  if (code == ZIP_ER_OK) code = close_code;
  if (code == ZIP_ER_OK && got != data.size()) code = ZIP_ER_INCONS;
  if (code == ZIP_ER_WRONGPASSWD) return Fail(ArchiveError::kWrongPassword, "wrong password");
  if (code != ZIP_ER_OK) {
    // A wrong password that slipped past the quick check decrypts to garbage, which
    // fails to inflate or to authenticate, just as damaged data does: for an encrypted
    // entry the two cannot be told apart.
    if (st.valid & ZIP_STAT_ENCRYPTION_METHOD && st.encryption_method != ZIP_EM_NONE)
      return Fail(ArchiveError::kWrongPassword, "wrong password, or the entry is damaged");
    return Fail(ArchiveError::kDamaged, "the entry is damaged (" + ZipText(code) + ")");
  }
  return {ArchiveError::kNone, std::move(data), {}};
}

}  // namespace

// The table is indexed by the enumerator's value, so the names must stand in the enum's order. The
// assertion notices a changed count while kTooLarge stays last, but not two names swapped.
const char* ArchiveErrorName(ArchiveError error) {
  static constexpr const char* kNames[] = {"none",     "no archive",     "damaged",
                                           "no entry", "wrong password", "too large"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(ArchiveError::kTooLarge) + 1,
                "one name for each error");
  const auto i = static_cast<std::size_t>(error);
  return i < std::size(kNames) ? kNames[i] : "?";
}

ArchiveRead ReadArchiveEntry(const std::filesystem::path& path, std::string_view name,
                             std::string_view password) {
  auto bytes = common::ReadFile(path);
  if (!bytes) return Fail(ArchiveError::kNoArchive, "the archive is missing or unreadable");
  return ReadArchiveEntryFromMemory(*bytes, name, password);
}

// `archive` only has to live through this call, since the result holds its own copy of the entry.
ArchiveRead ReadArchiveEntryFromMemory(std::string_view archive, std::string_view name,
                                       std::string_view password) {
  std::string why;
  ZipPtr za = OpenFromMemory(archive, &why);
  if (!za) return Fail(ArchiveError::kDamaged, "the archive is damaged (" + why + ")");
  std::string key(name);
  // c_str() would stop at a zero byte inside the name, so "a.png", a zero and "x" would find
  // "a.png". Such names are refused.
  if (key.empty() || std::memchr(key.data(), 0, key.size()))
    return Fail(ArchiveError::kNoEntry, "no such entry");
  zip_int64_t index = zip_name_locate(za.get(), key.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Fail(ArchiveError::kNoEntry, "no such entry");
  return ReadIndex(za.get(), static_cast<zip_uint64_t>(index), password);
}

// Reads the entries in archive order, all with one password, and stops at the first that fails;
// those read before it stay in `entries`. `error` may be null.
bool ReadAllEntries(std::string_view archive, std::string_view password,
                    std::vector<ArchiveEntry>* entries, std::string* error) {
  entries->clear();
  std::string why;
  ZipPtr za = OpenFromMemory(archive, &why);
  if (!za) {
    if (error) *error = "the archive is damaged (" + why + ")";
    return false;
  }
  zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
    if (!name) {
      if (error) *error = "entry " + std::to_string(i) + " has no name";
      return false;
    }
    ArchiveRead r = ReadIndex(za.get(), static_cast<zip_uint64_t>(i), password);
    if (r.error != ArchiveError::kNone) {
      if (error) *error = std::string(name) + ": " + r.message;
      return false;
    }
    entries->push_back({name, std::move(r.data)});
  }
  return true;
}

// Packs into a growing memory source and copies the result to `archive` at the end, so a failure
// before the copy leaves `archive` untouched. An empty password stores the entries unencrypted.
bool BuildArchive(const std::vector<ArchiveEntry>& entries, std::string_view password,
                  std::string* archive, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!out) return fail(zip_error_strerror(&err));
  zip_source_keep(out);  // survives zip_close, which writes the archive into it
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (!za) {
    std::string why = zip_error_strerror(&err);
    // Two references are held, one from creating the source and one from zip_source_keep, and the
    // failed open took neither.
    zip_source_free(out);
    zip_source_free(out);
    return fail(why);
  }
  std::string pw(password);
  for (const auto& e : entries) {
    // The data is not copied here: libzip reads it during zip_close, so `entries` must stay
    // unchanged until then.
    zip_source_t* s = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    // Without ZIP_FL_OVERWRITE a name that is already present is an error, so two entries with the
    // same name fail the whole build.
    zip_int64_t idx = s ? zip_file_add(za, e.name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // The archive owns the source once it is added; only a failed add leaves it to be freed
      // here.
      if (s) zip_source_free(s);
      std::string why = e.name + ": " + zip_strerror(za);
      zip_discard(za);
      zip_source_free(out);
      return fail(why);
    }
    auto i = static_cast<zip_uint64_t>(idx);
    bool ok = zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) == 0 &&
              zip_file_set_mtime(za, i, kEntryTime, 0) == 0 &&
              (pw.empty() || zip_file_set_encryption(za, i, ZIP_EM_AES_256, pw.c_str()) == 0);
    if (!ok) {
      std::string why = e.name + ": " + zip_strerror(za);
      zip_discard(za);
      zip_source_free(out);
      return fail(why);
    }
  }
  // Compression and encryption happen in this call. When it fails the handle stays open and must
  // still be discarded; when it succeeds the handle is gone and only the kept reference to `out`
  // remains.
  if (zip_close(za) != 0) {
    std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(out);
    return fail(why);
  }
  bool ok = zip_source_open(out) == 0;
  if (ok) {
    // The size is found by seeking to the end, then the position goes back to 0 for the read. A
    // short read counts as a failure, just as -1 does.
    ok = zip_source_seek(out, 0, SEEK_END) == 0;
    zip_int64_t size = ok ? zip_source_tell(out) : -1;
    ok = size >= 0 && zip_source_seek(out, 0, SEEK_SET) == 0;
    if (ok) {
      archive->assign(static_cast<std::size_t>(size), '\0');
      ok = zip_source_read(out, archive->data(), static_cast<zip_uint64_t>(size)) == size;
    }
    zip_source_close(out);
  }
  zip_source_free(out);
  if (!ok) return fail("cannot read back the packed archive");
  return true;
}

}  // namespace murga
