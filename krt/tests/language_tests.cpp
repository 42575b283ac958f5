// SPDX-License-Identifier: GPL-3.0-or-later
// The same play in each desktop language, with every text the program hands the engine to
// draw: the intro, the three menu pages with every option switched, a level and the win
// screen. KRT_SHOTS=folder keeps a picture of each screen.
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
#include "core/message.h"
#include "core/testing.h"
#include "krt/game.h"
#include "menu_tour.h"
#include "zetra/text_record.h"

namespace krt {
namespace {

namespace fs = std::filesystem;
using common::testing::HasCyrillic;
using core::testing::GameSession;
using zetra::testing::RecordedTexts;

// A level's counter of items found ("0/3").
bool IsCounter(const std::string& text) {
  // The slash must have something on both sides. In "0/3" it sits at index 1 of 3 characters and
  // passes, while "/3" and "0/" fail.
  const auto slash = text.find('/');
  return slash != std::string::npos && slash > 0 && slash + 1 < text.size() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c == '/' || std::isdigit(c); });
}

// The parameter is the locale name, read through GetParam(). MessagesAreInTheDesktopsLanguage uses
// this fixture with TEST_F and so has no parameter: SetUp() must not call GetParam(), and that
// test must not call Shots().
class Language : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    // Fatal checks, because a failure here keeps the test body from running in the wrong folder.
    ASSERT_TRUE(scratch_.ok());
    ASSERT_TRUE(common::testing::EnterRunFolderCopy(MF_RUN_DIR "/krt", &error)) << error;
    // Drops what an earlier test in the same process may have left.
    core::ClearRecordedMessages();
  }

  // Plays through every screen; returns the window's caption.
  static std::string Play(const std::string& shots) {
    GameSession game([] { return RunKrt(1411); });
    EXPECT_TRUE(game.Start());
    std::string caption;
    // Recording starts before the clock is first advanced, so the texts of the intro are caught as
    // well.
    game.InGame([&] {
      caption = core::Caption();
      zetra::testing::StartRecordingTexts();
    });
    TProgram& p = State();
    // With an empty folder name this does nothing, but the tour still calls it at each stop. The
    // play is therefore the same with and without pictures.
    auto shot = [&](const char* screen) {
      if (shots.empty()) return;
      EXPECT_TRUE(game.Screenshot(fs::path(shots) / (screen + std::string(".png"))));
    };
    auto click = [&](const tMenuButton& b) { testing::ClickButton(game, b); };
    testing::TourIntroAndMenu(game, shot);
    // The tour has already shown the options page before these switches. Drawing it again
    // afterwards gives the second wording of each option, and the list in DrawsTodaysTexts needs
    // both.
    click(p.Menu.OptionButtons[5]);
    click(p.Menu.OptionButtons[6]);
    // Button 7 is only pointed at, not clicked. The offset of 10 moves the pointer in from the
    // button's corner.
    game.MoveMouse(p.Menu.OptionButtons[7].X + 10.0f, p.Menu.OptionButtons[7].Y + 10.0f);
    game.Advance(300);
    shot("menu-options-switched");
    // The tour left the options page open, so it is dealt with first and the main menu's button
    // comes after it.
    click(p.Menu.OptionButtons[8]);
    click(p.Menu.MainButtons[1]);
    game.Advance(1000);
    shot("level");
    game.PressVk(kEscape);
    game.Advance(300);
    shot("menu-in-game");
    // The screen is set directly, so the play does not depend on solving a level. The wait that
    // follows gives the win screen time to draw its texts.
    game.InGame([&] { p.Screen = kWin; });
    game.Advance(2500);
    shot("win");
    // Stopped while the game still runs. The recorded texts stay readable after the session has
    // ended, and the tests go through them once Play() has returned.
    game.InGame([] { zetra::testing::StopRecordingTexts(); });
    EXPECT_EQ(game.Quit(), 0);
    return caption;
  }

  // Gives each locale its own picture folder; an empty result makes Play() take no pictures.
  static std::string Shots() { return common::testing::ShotsFolder("KRT_SHOTS", GetParam()); }

 private:
  // A member, so that it outlives SetUp() and lasts through the whole test body.
  core::testing::RunDir scratch_;
};

// A suite of its own, so that these tests can be instantiated with English locales only.
class English : public Language {};

TEST_P(English, DrawsNoCyrillicAndNamesTheGameAsItsMenuEntry) {
  // Made before the game starts and kept to the end of the test, because the ResolveRead() checks
  // after the play expect the English files too.
  common::testing::DesktopLanguage language(GetParam());
  EXPECT_EQ(Play(Shots()), "qorvin's \"Silent Mine\" (14.11.09)");
  for (const std::string& text : RecordedTexts()) EXPECT_FALSE(HasCyrillic(text)) << text;
  // The title picture with its name in English, read in place of the Russian one.
  for (const char* picture : {"Name.GIF", "Name_m.GIF"})
    EXPECT_EQ(common::ResolveRead(std::string("Data\\") + picture),
              fs::path("lang/en/Data") / picture);
  // The loop over the recorded texts would also pass if nothing had been recorded. These samples
  // from the intro, menu, options and win screen show that the texts were drawn, and in English.
  for (const char* text : {"presents", "New Game", "The Ring", "Heart of the Mountain",
                           "& Full Screen #", "& Vertical Sync &", "press Enter!"})
    EXPECT_TRUE(RecordedTexts().count(text)) << text;
}

// Installed, the catalogue is in share/locale and the English title among the data.
TEST_P(English, InstalledItFindsItsCatalogueAndTitle) {
  // Set up before the language and the game, and destroyed after both, since locals go in reverse
  // order.
  common::testing::InstalledGame installed("krt");
  ASSERT_TRUE(installed.ok());
  common::testing::DesktopLanguage language(GetParam());
  GameSession game([] { return RunKrt(1411); });
  ASSERT_TRUE(game.Start());
  std::string caption;
  // The caption alone shows whether the catalogue was found, so no screens are played through
  // here.
  game.InGame([&] { caption = core::Caption(); });
  EXPECT_EQ(caption, "qorvin's \"Silent Mine\" (14.11.09)");
  EXPECT_EQ(common::ResolveRead("Data\\Name.GIF"), fs::path("lang/en/Data/Name.GIF"));
  EXPECT_EQ(game.Quit(), 0);
}

// One name carries an encoding and the other does not, and the regions differ; both must lead to
// the same English texts.
INSTANTIATE_TEST_SUITE_P(Locale, English, ::testing::Values("en_US.UTF-8", "en_GB"));

// Separate from English because these locales must all give the game's own Russian texts.
class Source : public Language {};

// Compares the complete set of texts, so a missing text fails as surely as a new one. Whoever
// changes, adds or removes a text on these screens must update the list. Order and repetition do
// not matter, as both sides are sets.
TEST_P(Source, DrawsTodaysTexts) {
  common::testing::DesktopLanguage language(GetParam());
  EXPECT_EQ(Play(Shots()), "qorvin's \"Тихая шахта\" (14.11.09)");
  std::set<std::string> words;
  bool counted = false;
  for (const std::string& text : RecordedTexts()) {
    // Counters hold numbers that depend on the level and the play, so they are kept out of the
    // exact comparison. It is enough that at least one was drawn.
    if (IsCounter(text))
      counted = true;
    else
      words.insert(text);
  }
  EXPECT_TRUE(counted);
  const std::set<std::string> today = {"представляет",
                                       "Новая игра",
                                       "Вернуться",
                                       "Загрузить",
                                       "Опции",
                                       "Выход",
                                       "Кольцо",
                                       "Крест",
                                       "Алмаз",
                                       "Острова",
                                       "Череп",
                                       "Штольня",
                                       "Паутина",
                                       "Сердце горы",
                                       "&800x600&",
                                       "1024x768",
                                       "&1024x768&",
                                       "1280x800",
                                       "1280x1024",
                                       "800x600",
                                       "В окне",
                                       "& Полноэкранный режим #",
                                       "Вертикальная синхронизация",
                                       "& Вертикальная синхронизация &",
                                       "Применить",
                                       "Отмена",
                                       "Поздравляю, вы прошли игру!",
                                       "нажмите Enter!"};
  EXPECT_EQ(words, today);
}

// Russian is the game's own language; German has no catalogue.
INSTANTIATE_TEST_SUITE_P(Locale, Source,
                         ::testing::Values("C", "C.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8"));

// Makes the start fail in a known way and checks the one message that results. Under "C" the two
// parts differ: the caption is the English "Error", while the text is in the game's own Russian.
TEST_F(Language, MessagesAreInTheDesktopsLanguage) {
  struct Case {
    const char* locale;
    const char* caption;
    const char* text;
  };
  // Each text stops after the colon, because the reason that follows is not compared.
  const Case cases[] = {
      {"en_US.UTF-8", "Error", "Could not read the level list \"Data\\Maps\\Maps.TXT\": "},
      {"ru_RU.UTF-8", "Ошибка", "Не удалось прочитать список уровней \"Data\\Maps\\Maps.TXT\": "},
      {"C", "Error", "Не удалось прочитать список уровней \"Data\\Maps\\Maps.TXT\": "},
  };
  // The path is relative to the run folder copy entered in SetUp(), so the original list is
  // untouched. One removal serves all three cases.
  fs::remove("Data/Maps/Maps.TXT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    common::testing::DesktopLanguage language(c.locale);
    // Cleared for each case, or the count of exactly one message below would include those of the
    // previous locale.
    core::ClearRecordedMessages();
    GameSession game([] { return RunKrt(1411); });
    // The result is not checked, as the game is expected to end by itself with code 1.
    game.Start();
    ASSERT_TRUE(game.WaitForExit(2000));
    EXPECT_EQ(game.ExitCode(), 1);
    const auto messages = core::RecordedMessages();
    // Fatal, because the next lines read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, c.caption);
    // rfind() with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(messages[0].text.rfind(c.text, 0), 0u) << messages[0].text;
  }
}

}  // namespace
}  // namespace krt
