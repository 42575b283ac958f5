// SPDX-License-Identifier: GPL-3.0-or-later
// The texture archive: reading with the right and wrong passwords, missing and damaged
// data, and the packer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/testing.h"
#include "murga/archive.h"

namespace {

namespace fs = std::filesystem;
using murga::ArchiveEntry;
using murga::ArchiveError;

std::string Pattern(std::size_t n, int seed) {
  std::string s(n, '\0');
  unsigned v = static_cast<unsigned>(seed) * 2654435761u;
  for (auto& c : s) c = static_cast<char>((v = v * 1103515245u + 12345u) >> 24);
  return s;
}

std::string Pack(const std::vector<ArchiveEntry>& entries, const std::string& password) {
  std::string archive, error;
  EXPECT_TRUE(murga::BuildArchive(entries, password, &archive, &error)) << error;
  return archive;
}

TEST(Archive, ReadsEntriesOnlyWithTheRightPasswordAndIntactData) {
  const std::vector<ArchiveEntry> entries = {{"cells.png", Pattern(5000, 1)},
                                             {"boom.tga", Pattern(300, 2)}};
  const std::string good = Pack(entries, "test-pw");
  // A byte well inside the first entry's encrypted data (after its local header, name,
  // extra fields, salt and password check).
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned char>(good[at]) | static_cast<unsigned char>(good[at + 1]) << 8;
  };
  const std::size_t data_at = 30 + u16(26) + u16(28) + 16 + 2 + 100;
  // The directory claims an entry of 2 GB: refused before anything is allocated.
  std::string huge = Pack({{"big.png", "small"}}, "");
  const std::size_t central = huge.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  huge.replace(central + 24, 4, "\xff\xff\xff\x7f");
  std::string flipped = good;
  flipped[data_at] = static_cast<char>(flipped[data_at] ^ 0x20);
  struct Case {
    const char* what;
    std::string archive;
    const char* name;
    const char* password;
    ArchiveError expected;
  } cases[] = {
      {"right password", good, "cells.png", "test-pw", ArchiveError::kNone},
      {"name in another case", good, "BOOM.TGA", "test-pw", ArchiveError::kNone},
      {"wrong password", good, "cells.png", "vprK", ArchiveError::kWrongPassword},
      {"no password", good, "cells.png", "", ArchiveError::kWrongPassword},
      {"missing entry", good, "flag.png", "test-pw", ArchiveError::kNoEntry},
      {"empty name", good, "", "test-pw", ArchiveError::kNoEntry},
      {"cut in half", good.substr(0, good.size() / 2), "cells.png", "test-pw", ArchiveError::kDamaged},
      {"empty file", "", "cells.png", "test-pw", ArchiveError::kDamaged},
      {"not a zip", Pattern(4000, 3), "cells.png", "test-pw", ArchiveError::kDamaged},
      {"claims a huge size", huge, "big.png", "", ArchiveError::kTooLarge},
  };
  for (const auto& c : cases) {
    auto r = murga::ReadArchiveEntryFromMemory(c.archive, c.name, c.password);
    EXPECT_EQ(r.error, c.expected) << c.what << ": " << r.message;
    if (c.expected == ArchiveError::kNone) {
      EXPECT_EQ(r.data, std::string(c.name) == "cells.png" ? entries[0].data : entries[1].data)
          << c.what;
    } else {
      EXPECT_TRUE(r.data.empty()) << c.what;
      EXPECT_FALSE(r.message.empty()) << c.what;
    }
  }
  // A flipped byte in encrypted data fails authentication: no data, whatever the cause.
  auto r = murga::ReadArchiveEntryFromMemory(flipped, "cells.png", "test-pw");
  EXPECT_NE(r.error, ArchiveError::kNone);
  EXPECT_TRUE(r.data.empty());
  EXPECT_EQ(murga::ReadArchiveEntryFromMemory(flipped, "boom.tga", "test-pw").data, entries[1].data);
}

// A wrong password can pass the zip's two-byte password check; the fixture holds an
// archive and such a password. Only reading to the end shows the fault.
TEST(Archive, AWrongPasswordThatPassesTheQuickCheckStillFails) {
  const fs::path slip = MURGA_TEST_DATA "/slip.mpx";
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += static_cast<char>('a' + i % 26);
  auto good = murga::ReadArchiveEntry(slip, "picture.png", "right");
  ASSERT_EQ(good.error, ArchiveError::kNone) << good.message;
  EXPECT_EQ(good.data, expected);
  auto bad = murga::ReadArchiveEntry(slip, "picture.png", "wrong98999");
  EXPECT_EQ(bad.error, ArchiveError::kWrongPassword) << bad.message;
  EXPECT_TRUE(bad.data.empty());
}

TEST(Archive, MissingFileAndPlainEntries) {
  auto r = murga::ReadArchiveEntry("/nonexistent/pack.mpx", "glyphs.bmp", "pw");
  EXPECT_EQ(r.error, ArchiveError::kNoArchive);
  // Without a password entries are stored plain and read with any password given.
  const std::string plain = Pack({{"a.png", "abc"}}, "");
  EXPECT_EQ(murga::ReadArchiveEntryFromMemory(plain, "a.png", "").data, "abc");
}

TEST(Archive, ReadAllEntriesKeepsTheirOrder) {
  const std::vector<ArchiveEntry> entries = {{"b.png", "22"}, {"a.png", "1"}, {"c.bmp", ""}};
  std::vector<ArchiveEntry> back;
  std::string error;
  ASSERT_TRUE(murga::ReadAllEntries(Pack(entries, "pw"), "pw", &back, &error)) << error;
  EXPECT_EQ(back, entries);
  EXPECT_FALSE(murga::ReadAllEntries(Pack(entries, "pw"), "px", &back, &error));
  EXPECT_NE(error.find("b.png"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------------------
// The packer

int RunPacker(const std::string& args) {
  std::string cmd = std::string(MURGA_MPXPACK) + " " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Packer, PacksAFolderAndRewritesOnlyWhatChanged) {
  core::testing::RunDir dir;
  ASSERT_TRUE(dir.ok());
  fs::create_directory("pics");
  ASSERT_TRUE(common::WriteFileAtomic("pics/one.png", Pattern(900, 4)));
  ASSERT_TRUE(common::WriteFileAtomic("pics/two.tga", Pattern(700, 5)));
  ASSERT_TRUE(common::WriteFileAtomic("pics/.hidden", "x"));
  ASSERT_EQ(RunPacker("out.mpx pw pics"), 0);
  auto first = common::ReadFile("out.mpx");
  ASSERT_TRUE(first);
  std::vector<ArchiveEntry> held;
  ASSERT_TRUE(murga::ReadAllEntries(*first, "pw", &held));
  EXPECT_EQ(held, (std::vector<ArchiveEntry>{{"one.png", Pattern(900, 4)},
                                             {"two.tga", Pattern(700, 5)}}));

  // Same pictures, same password: the file stays byte for byte.
  ASSERT_EQ(RunPacker("out.mpx pw pics"), 0);
  EXPECT_EQ(common::ReadFile("out.mpx"), first);

  // A changed picture, or another password, repacks.
  ASSERT_TRUE(common::WriteFileAtomic("pics/two.tga", Pattern(700, 6)));
  ASSERT_EQ(RunPacker("out.mpx pw pics"), 0);
  EXPECT_EQ(murga::ReadArchiveEntry("out.mpx", "two.tga", "pw").data, Pattern(700, 6));
  ASSERT_EQ(RunPacker("out.mpx other pics"), 0);
  EXPECT_EQ(murga::ReadArchiveEntry("out.mpx", "two.tga", "other").data, Pattern(700, 6));

  // Only the named pictures, in the order named.
  ASSERT_EQ(RunPacker("some.mpx pw pics two.tga one.png"), 0);
  ASSERT_TRUE(murga::ReadAllEntries(*common::ReadFile("some.mpx"), "pw", &held));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].name, "two.tga");

  // Failures leave no archive behind.
  fs::create_directory("empty");
  EXPECT_EQ(RunPacker("none.mpx pw empty"), 1);
  EXPECT_EQ(RunPacker("none.mpx pw pics missing.png"), 1);
  EXPECT_EQ(RunPacker("none.mpx pw"), 2);
  EXPECT_FALSE(fs::exists("none.mpx"));
}

// The build packs the tests' archive from its folder: it must hold exactly the pictures
// there.
TEST(Packer, TheBuiltArchiveHoldsTheCurrentPictures) {
  auto archive = common::ReadFile(MURGA_TEST_PACK);
  ASSERT_TRUE(archive) << MURGA_TEST_PACK;
  std::vector<ArchiveEntry> held;
  std::string error;
  ASSERT_TRUE(murga::ReadAllEntries(*archive, MURGA_TEST_PACK_PASSWORD, &held, &error)) << error;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(MURGA_TEST_PACK_DIR))
    if (e.is_regular_file() && !e.path().filename().string().starts_with("."))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(held.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(held[i].name, names[i]);
    EXPECT_TRUE(held[i].data == common::ReadFile(fs::path(MURGA_TEST_PACK_DIR) / names[i]))
        << names[i] << " differs from its picture: repack with mpxpack";
  }
}

}  // namespace
