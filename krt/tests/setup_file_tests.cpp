// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on disk: read, replaced by defaults, written atomically.
#include <gtest/gtest.h>

#include <string>

#include "common/cp1251.h"
#include "common/files.h"
#include "common/scratch_dir.h"
#include "krt/files.h"
#include "setup_lines.h"

namespace {

using krt::testing::WithLine;

// Runs ReadSettings() and WriteSettings() on real files in a scratch folder. No settings file
// exists until a test calls Put() or the code under test writes one, and Get() returns the raw
// bytes for comparison. A test thus checks both the settings handed back and what was left on
// disk.
class SettingsFile : public common::testing::InScratchDir {
 protected:
  void SetUp() override {
    // The base class goes first, since the path is built from its dir_.
    InScratchDir::SetUp();
    path_ = (dir_ / "Setup.ini").string();
  }
  void Put(const std::string& bytes) { ASSERT_TRUE(common::WriteFileAtomic(path_, bytes)); }
  // The fallback text equals no settings file, so an unreadable file fails the comparison.
  std::string Get() { return common::ReadFile(path_).value_or("<missing>"); }

  std::string path_;
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndIsWritten) {
  krt::TSettingsLoad load = krt::ReadSettings(path_);
  EXPECT_EQ(load.Settings, krt::TSettings{});
  EXPECT_TRUE(load.Rewritten);
  EXPECT_FALSE(load.WriteFailed);
  EXPECT_EQ(Get(), krt::SettingsText(krt::TSettings{}));
}

TEST_F(SettingsFile, ForeignFilesAreReplacedByDefaults) {
  const std::string full = krt::SettingsText(krt::TSettings{.ScreenW = 1024});
  // In turn: another program's format, a file cut off before the width label, a height that is no
  // number, and a width of zero.
  for (const std::string& bytes : {std::string("[Options]\r\nWidth=1024\r\n"),
                                   full.substr(0, full.find(common::Utf8ToCp1251("Ширина"))),
                                   WithLine(6, "six hundred"), WithLine(4, "0")}) {
    Put(bytes);
    krt::TSettingsLoad load = krt::ReadSettings(path_);
    EXPECT_EQ(load.Settings, krt::TSettings{});
    EXPECT_TRUE(load.Rewritten);
    EXPECT_EQ(Get(), krt::SettingsText(krt::TSettings{}));
  }
}

TEST_F(SettingsFile, OwnFileIsReadAndLeftAlone) {
  // Written by hand with a lower-case boolean: read as false, and the file keeps it.
  const std::string bytes = WithLine(10, "true");
  Put(bytes);
  krt::TSettingsLoad load = krt::ReadSettings(path_);
  EXPECT_FALSE(load.Rewritten);
  EXPECT_FALSE(load.Settings.Fullscreen);
  EXPECT_EQ(Get(), bytes);
}

// The parent folder does not exist, so neither reading nor writing can succeed. The caller still
// gets usable defaults, along with the error.
TEST_F(SettingsFile, FailedRewriteIsReported) {
  const std::string inMissingFolder = (dir_ / "gone" / "Setup.ini").string();
  krt::TSettingsLoad load = krt::ReadSettings(inMissingFolder);
  EXPECT_EQ(load.Settings, krt::TSettings{});
  EXPECT_TRUE(load.WriteFailed);
  EXPECT_FALSE(load.Error.empty());
}

TEST_F(SettingsFile, InterruptedWriteKeepsTheOldFile) {
  // The width differs from the default 800, so the old bytes can be told from the ones being
  // written.
  const std::string old = krt::SettingsText(krt::TSettings{.ScreenW = 1280});
  Put(old);
  common::SetWriteFailureAfterForTesting(10);
  EXPECT_FALSE(krt::WriteSettings(krt::TSettings{}, path_));
  // Switches the forced failure off again, so that it does not reach later writes.
  common::SetWriteFailureAfterForTesting(-1);
  EXPECT_EQ(Get(), old);
}

}  // namespace
