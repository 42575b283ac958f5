// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game run from an installed copy of the collection, the way its launcher starts it:
//
//   common::testing::InstalledGame installed("krt");   // working folder: its data
//   ASSERT_TRUE(installed.ok());
//   ... run the game, which writes Setup.ini ...
//   EXPECT_TRUE(fs::exists(installed.user() / "Setup.ini"));
//   EXPECT_EQ(installed.Changes(), "");                 // the installed tree as installed
//
// The collection is installed once per test program (`cmake --install` of the build
// into a temporary DESTDIR, prefix /usr) and its data made read-only. Each
// InstalledGame enters the game's data folder, names the per-user folder as the
// launcher does, and points HOME and XDG_DATA_HOME at a fresh temporary home; the
// destructor puts the working folder and the environment back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/files.h"

namespace common::testing {

class InstalledCollection {
 public:
  static InstalledCollection& Get() {
    static InstalledCollection once;
    return once;
  }
  bool ok() const { return ok_; }
  const std::filesystem::path& prefix() const { return prefix_; }

  // Every file and link under the prefix, with its contents or target.
  std::map<std::string, std::string> Snapshot() const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(prefix_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const fs::path& p = it->path();
      std::string key = fs::relative(p, prefix_).string();
      if (it->is_symlink(ec))
        files[key] = "-> " + fs::read_symlink(p, ec).string();
      else if (it->is_regular_file(ec))
        files[key] = common::ReadFile(p).value_or("?");
      else
        files[key + "/"] = "";
    }
    return files;
  }
  // What differs from the tree as installed: "" when nothing does.
  std::string Changes() const {
    auto now = Snapshot();
    std::string out;
    for (const auto& [name, data] : installed_)
      if (!now.count(name))
        out += "removed " + name + "\n";
      else if (now[name] != data)
        out += "changed " + name + "\n";
    for (const auto& [name, data] : now)
      if (!installed_.count(name)) out += "added " + name + "\n";
    return out;
  }

 private:
  InstalledCollection() {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("mf_installed_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    prefix_ = root_ / "usr";
    const std::string command = std::string("DESTDIR='") + root_.string() + "' '" + MF_CMAKE +
                                "' --install '" + MF_BUILD_DIR + "' --prefix /usr > '" +
                                (root_ / "install.log").string() + "' 2>&1";
    ok_ = std::system(command.c_str()) == 0 && fs::is_directory(prefix_);
    if (!ok_) return;
    SetWritable(prefix_ / "share", false);
    installed_ = Snapshot();
  }
  ~InstalledCollection() {
    std::error_code ec;
    SetWritable(prefix_, true);
    std::filesystem::remove_all(root_, ec);
  }
  static void SetWritable(const std::filesystem::path& top, bool writable) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto change = [&](const fs::path& p) {
      if (fs::is_symlink(p, ec)) return;
      fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      writable ? fs::perm_options::add : fs::perm_options::remove, ec);
    };
    change(top);
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
      change(it->path());
  }

  bool ok_ = false;
  std::filesystem::path root_, prefix_;
  std::map<std::string, std::string> installed_;
};

class InstalledGame {
 public:
  explicit InstalledGame(const std::string& game) {
    namespace fs = std::filesystem;
    InstalledCollection& c = InstalledCollection::Get();
    if (!c.ok()) return;
    data_ = c.prefix() / "share/games/minefield-collection" / game;
    home_ = fs::temp_directory_path() /
            ("mf_home_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::remove_all(home_);
    fs::create_directories(home_);
    user_ = home_ / "data/minefield-collection" / game;
    old_cwd_ = fs::current_path();
    for (const char* name : {"MF_USER_DATA", "XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    ::setenv("MF_USER_DATA", ("minefield-collection/" + game).c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    ::setenv("HOME", home_.c_str(), 1);
    std::error_code ec;
    fs::current_path(data_, ec);
    ok_ = !ec;
  }
  ~InstalledGame() {
    std::error_code ec;
    if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_, ec);
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }
  InstalledGame(const InstalledGame&) = delete;
  InstalledGame& operator=(const InstalledGame&) = delete;

  bool ok() const { return ok_; }
  const std::filesystem::path& data() const { return data_; }  // the working folder
  const std::filesystem::path& user() const { return user_; }  // the player's folder
  std::string Changes() const { return InstalledCollection::Get().Changes(); }

 private:
  static inline int counter_ = 0;
  bool ok_ = false;
  std::filesystem::path data_, home_, user_, old_cwd_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace common::testing
