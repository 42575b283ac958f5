// SPDX-License-Identifier: GPL-3.0-or-later
// Packs a folder of pictures into a texture archive:
//
//   mpxpack OUT.mpx PASSWORD FOLDER [NAME...]
//
// Without names every visible regular file of FOLDER goes in, sorted by name. An
// archive that already holds exactly these pictures under this password is left as it
// is: encryption salts are random, so repacking would change the file for nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "murga/archive.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mpxpack OUT.mpx PASSWORD FOLDER [NAME...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const fs::path out = argv[1];
  const std::string password = argv[2];
  const fs::path folder = argv[3];

  std::vector<std::string> names;
  for (int i = 4; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty()) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      std::string name = e.path().filename().string();
      if (e.is_regular_file() && !name.starts_with(".")) names.push_back(name);
    }
    if (ec) {
      std::fprintf(stderr, "mpxpack: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
      return 1;
    }
    std::sort(names.begin(), names.end());
  }
  if (names.empty()) {
    std::fprintf(stderr, "mpxpack: nothing to pack in %s\n", folder.c_str());
    return 1;
  }

  std::vector<murga::ArchiveEntry> entries;
  std::uint64_t total = 0;
  for (const auto& name : names) {
    auto data = common::ReadFile(folder / name);
    if (!data) {
      std::fprintf(stderr, "mpxpack: cannot read %s\n", (folder / name).c_str());
      return 1;
    }
    if (data->size() > murga::kMaxEntryBytes) {
      std::fprintf(stderr, "mpxpack: %s is larger than the engine reads\n", name.c_str());
      return 1;
    }
    total += data->size();
    entries.push_back({name, std::move(*data)});
  }

  if (auto old = common::ReadFile(out)) {
    std::vector<murga::ArchiveEntry> held;
    if (murga::ReadAllEntries(*old, password, &held) && held == entries) {
      std::printf("mpxpack: %s is up to date (%zu pictures)\n", out.c_str(), entries.size());
      return 0;
    }
  }

  std::string archive, error;
  if (!murga::BuildArchive(entries, password, &archive, &error)) {
    std::fprintf(stderr, "mpxpack: %s\n", error.c_str());
    return 1;
  }
  // Proof before the old archive is replaced: the new one reads back whole.
  std::vector<murga::ArchiveEntry> check;
  if (!murga::ReadAllEntries(archive, password, &check, &error) || check != entries) {
    std::fprintf(stderr, "mpxpack: the packed archive does not read back: %s\n", error.c_str());
    return 1;
  }
  if (!common::WriteFileAtomic(out, archive, &error)) {
    std::fprintf(stderr, "mpxpack: cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  std::printf("mpxpack: %s: %zu pictures, %llu bytes packed into %zu\n", out.c_str(),
              entries.size(), static_cast<unsigned long long>(total), archive.size());
  return 0;
}
