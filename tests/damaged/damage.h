// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four ways a file of a runtime folder is damaged, and the folder's files before and
// after, for the damaged-files tests of the engine games and of the form programs alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/files.h"

namespace damaged {

namespace fs = std::filesystem;

enum class Damage { kDeleted, kHalf, kEmpty, kGarbage };
inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kDeleted: return "deleted";
    case Damage::kHalf: return "half";
    case Damage::kEmpty: return "zero bytes";
    case Damage::kGarbage: return "garbage";
  }
  return "?";
}

// The files of a runtime folder, relative, without the program itself.
inline std::vector<std::string> Files(const std::string& run_dir, const std::string& program) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(run_dir, ec)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), run_dir).generic_string();
    if (rel != program) files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Snapshot = std::map<std::string, std::string>;
inline Snapshot Take(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      s[fs::relative(e.path(), dir).generic_string()] = common::ReadFile(e.path()).value_or("");
  return s;
}

inline void Apply(const fs::path& file, Damage d) {
  std::string bytes = common::ReadFile(file).value_or("");
  switch (d) {
    case Damage::kDeleted: fs::remove(file); return;
    case Damage::kHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::kEmpty: bytes.clear(); break;
    case Damage::kGarbage: {
      std::mt19937 random(static_cast<unsigned>(bytes.size()));
      for (char& c : bytes) c = static_cast<char>(random());
      if (bytes.size() < 64) bytes.resize(64, '\xA7');
      break;
    }
  }
  ASSERT_TRUE(common::WriteFileAtomic(file, bytes));
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The files that differ between two snapshots of one folder: changed, added or removed.
inline std::set<std::string> ChangedFiles(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) changed.insert(name);
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changed.insert(name);
  return changed;
}

// Every file of `before` but the damaged one and those a run changes anyway is still there
// with the same bytes.
inline void ExpectOthersUnchanged(const Snapshot& before, const Snapshot& after,
                                  const std::string& damaged,
                                  const std::set<std::string>& changed_anyway) {
  for (const auto& [name, bytes] : before) {
    if (name == damaged || changed_anyway.count(name)) continue;
    auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == bytes) << name << " changed";
  }
}

// One case of a program's damaged-files test: a file of its runtime folder.
template <typename Program>
struct FileCase {
  const Program* program;
  std::string file;
};

// A case for every file of the program's runtime folder but the program itself.
template <typename Program>
std::vector<FileCase<Program>> Cases(const Program& program) {
  std::vector<FileCase<Program>> cases;
  for (auto& f : Files(program.run_dir, program.name)) cases.push_back({&program, f});
  return cases;
}

// A case's test name, made of its file's relative path.
struct CaseName {
  template <typename Program>
  std::string operator()(const ::testing::TestParamInfo<FileCase<Program>>& info) const {
    std::string name = info.param.file;
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
  }
};

}  // namespace damaged
