// SPDX-License-Identifier: GPL-3.0-or-later
// The same play in each desktop language, with every text the program hands the engine to
// draw: the splash, the menu with both panels out, the records, a level and its pause.
// MINEBOT_SHOTS=folder keeps a picture of each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "common/desktop_language.h"
#include "common/files.h"
#include "common/installed_game.h"
#include "common/paths.h"
#include "core/app.h"
#include "core/testing.h"
#include "menu_tour.h"
#include "minebot/game.h"
#include "zetra/text_record.h"

namespace minebot {
namespace {

namespace fs = std::filesystem;
using common::testing::HasCyrillic;
using core::testing::GameSession;
using testing::Advance;
using testing::kTicks;
using testing::TourMenus;
using zetra::testing::RecordedTexts;

// The player's name and records as the shipped files have them: shown as they are in
// every language.
const std::set<std::string> kPlayersTexts = {"Сапёр", "Гайка - 400", "Шуруп - 320", "Болт - 250"};

// The check for empty is needed because all_of is true for an empty range. Only digits pass, so
// "Болт - 250" is not a number.
bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), ::isdigit);
}

class Language : public ::testing::Test {
 protected:
  // One of the tests overwrites data/configs/Events.ini by its relative path, so each test first
  // enters a copy of the run folder.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(scratch_.ok());
    ASSERT_TRUE(common::testing::EnterRunFolderCopy(MINEBOT_RUN_DIR, &error)) << error;
  }

  // Plays through every screen; returns the window's caption.
  static std::string Play(const std::string& shots) {
    GameSession s(GameMain, kTicks);
    // ASSERT would need a function returning void, so a failed start is only noted here and the
    // play runs on.
    EXPECT_TRUE(s.Start());
    std::string caption;
    // Recording starts before the first input, so the texts are caught from the splash onwards.
    s.InGame([&] {
      caption = core::Caption();
      zetra::testing::StartRecordingTexts();
    });
    auto shot = [&](const char* screen) {
      if (shots.empty()) return;
      EXPECT_TRUE(s.Screenshot(fs::path(shots) / (screen + std::string(".png"))));
    };
    TourMenus(s, shot);
    // This click relies on TourMenus ending back on the menu, where it starts a level. The state
    // check after 100 ticks, 2.5 seconds, shows that it landed.
    s.Click(512, 284);
    Advance(s, 100);
    EXPECT_EQ(State().screenState, kGame);
    s.PressVk(kVkRight);
    Advance(s, 20);
    shot("game");
    s.Click(212, 730);
    s.MoveMouse(700, 500);
    Advance(s, 4);
    shot("pause");
    // The tests read RecordedTexts after Play has returned, so the texts must outlast both this
    // stop and the end of the session.
    s.InGame([] { zetra::testing::StopRecordingTexts(); });
    EXPECT_EQ(s.Quit(), 0);
    return caption;
  }

  // An empty result means that no pictures are wanted, and the shot lambda in Play then does
  // nothing.
  static std::string Shots(const std::string& name) {
    return common::testing::ShotsFolder("MINEBOT_SHOTS", name);
  }

 private:
  core::testing::RunDir scratch_;
};

class English : public Language, public ::testing::WithParamInterface<const char*> {};

TEST_P(English, DrawsNoCyrillicButThePlayersNamesAndNamesTheGameAsItsMenuEntry) {
  // Set before Play starts the game and kept to the end of the test, since the picture paths below
  // are resolved after the game has quit.
  common::testing::DesktopLanguage language(GetParam());
  EXPECT_EQ(Play(Shots(GetParam())), "Minebot v0.6 ZPLK release");
  for (const std::string& text : RecordedTexts())
    EXPECT_TRUE(!HasCyrillic(text) || kPlayersTexts.count(text)) << text;
  // Each exempted text must really have been drawn, or the exemption above could hold without
  // being used.
  for (const std::string& text : kPlayersTexts) EXPECT_TRUE(RecordedTexts().count(text)) << text;
  // The pictures with English lettering, read in place of the Russian ones.
  for (const char* picture : {"fon/Robofon_4.jpg", "logo/splash1.jpg", "menu/Menu_normal.tga"}) {
    // The game names its files with backslashes, so "fon/Robofon_4.jpg" is asked for as
    // "data\GUI\fon\Robofon_4.jpg" and must resolve into lang/en.
    std::string windows = std::string("data\\GUI\\") + picture;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    EXPECT_EQ(common::ResolveRead(windows), fs::path("lang/en/data/GUI") / picture);
  }
  for (const char* text : {"Start", "High Scores", "Your name:", "Sound off", "Back", "Paused"})
    EXPECT_TRUE(RecordedTexts().count(text)) << text;
}

// Installed, the catalogue is in share/locale and the English pictures among the data.
TEST_P(English, InstalledItFindsItsCatalogueAndPictures) {
  common::testing::InstalledGame installed("minebot");
  ASSERT_TRUE(installed.ok());
  common::testing::DesktopLanguage language(GetParam());
  GameSession s(GameMain, kTicks);
  ASSERT_TRUE(s.Start());
  std::string caption;
  s.InGame([&] { caption = core::Caption(); });
  EXPECT_EQ(caption, "Minebot v0.6 ZPLK release");
  EXPECT_EQ(common::ResolveRead("data\\GUI\\logo\\splash1.jpg"),
            fs::path("lang/en/data/GUI/logo/splash1.jpg"));
  EXPECT_EQ(s.Quit(), 0);
}

// One locale carries an encoding and the other does not, and their countries differ: both must
// give the same English texts.
INSTANTIATE_TEST_SUITE_P(Locale, English, ::testing::Values("en_US.UTF-8", "en_GB"));

struct SourceCase {
  const char* locale;
  const char* caption;
};

class Source : public Language, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(Source, DrawsTodaysTexts) {
  common::testing::DesktopLanguage language(GetParam().locale);
  EXPECT_EQ(Play(Shots(GetParam().locale)), GetParam().caption);
  // Whole sets are compared below, so one text too many fails just as a missing one does. Bare
  // numbers are left out of the comparison.
  std::set<std::string> words;
  for (const std::string& text : RecordedTexts())
    if (!IsNumber(text)) words.insert(text);
  std::set<std::string> today = {"Начать игру",   "Рекорды",        "Выход", "Ваше имя:",
                                 "На весь экран", "Отключить звук", "Назад", "Пауза"};
  today.insert(kPlayersTexts.begin(), kPlayersTexts.end());
  EXPECT_EQ(words, today);
}

// Russian is the game's own language but for its title; German has no catalogue.
INSTANTIATE_TEST_SUITE_P(Locale, Source,
                         ::testing::Values(SourceCase{"C", "Mekkan v0.6 ZPLK relase"},
                                           SourceCase{"C.UTF-8", "Mekkan v0.6 ZPLK relase"},
                                           SourceCase{"de_DE.UTF-8", "Mekkan v0.6 ZPLK relase"},
                                           SourceCase{"ru_RU.UTF-8", "Минобот v0.6 ZPLK"}));

TEST_F(Language, ALevelThatCannotBeReadIsExplainedInTheDesktopsLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "Level 1 failed to load: cannot read the level data\\maps\\gone.txt"},
      {"C", "Уровень 1 не загружен: не удалось прочитать уровень data\\maps\\gone.txt"},
  };
  // The only level listed is a file that does not exist. The list is written once, before either
  // session, and serves both.
  ASSERT_TRUE(common::WriteFileAtomic("data/configs/Events.ini",
                                      "[EVENTS]\r\nCOUNT=1\r\n1=data\\maps\\gone.txt\r\n"));
  for (const auto& [locale, notice] : cases) {
    SCOPED_TRACE(locale);
    // The session is declared after the language and so is destroyed first: each game runs wholly
    // under its own locale.
    common::testing::DesktopLanguage language(locale);
    GameSession s(GameMain, kTicks);
    ASSERT_TRUE(s.Start());
    // Escape leaves the splash. The click then tries to start the level, and its failure is read
    // from the menu's own state.
    s.PressVk(kVkEscape);
    s.Click(512, 284);
    Advance(s, 40);
    EXPECT_EQ(State().menu.notice, notice);
    if (const std::string shots = Shots(std::string("notice-") + locale); !shots.empty()) {
      EXPECT_TRUE(s.Screenshot(fs::path(shots) / "notice.png"));
    }
    EXPECT_EQ(s.Quit(), 0);
  }
}

}  // namespace
}  // namespace minebot
