// SPDX-License-Identifier: GPL-3.0-or-later
// The same play in each language the desktop may ask for, with every text the game draws
// recorded where it draws its strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/installed_game.h"
#include "common/scoped_environment.h"
#include "core/core.h"
#include "core/testing.h"
#include "tour.h"

namespace sparkfuse {
namespace {

namespace fs = std::filesystem;
using core::testing::GameSession;

// The desktop's language set to the test's parameter, everything else as the suite has it.
class Language : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    // These three outrank LANG when the message language is looked up, so they are unset;
    // otherwise a desktop with LC_ALL=C would turn the Russian cases into English ones.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) desktop_.Set(name, std::nullopt);
    desktop_.Set("LANG", GetParam());
    core::ClearRecordedMessages();
  }
  // The recorder holds a pointer to drawn_, which dies with the fixture. Tour() detaches it at its
  // end; this covers a Tour() left early by an exception.
  void TearDown() override { RecordDrawnTexts(nullptr); }

  // Every screen of the game; returns the window's caption.
  std::string Tour() {
    // Attached before the game starts, so that the loading text is caught as well.
    RecordDrawnTexts(&drawn_);
    // The seed fixes the boards, and with them the figures the tests expect, such as 3BV 15 and 21
    // clicks.
    GameSession game([] { return RunSparkfuse(20240611); });
    EXPECT_TRUE(game.Start());
    std::string caption;
    game.InGame([&] { caption = core::Caption(); });
    testing::Driver driver{game};
    testing::Tour(driver, [](const char*) {});
    EXPECT_EQ(game.Quit(), 0);
    RecordDrawnTexts(nullptr);
    return caption;
  }
  // The drawn texts, each once, without those that are only a number (the clock, the
  // flags) or empty.
  std::set<std::string> Words() const {
    std::set<std::string> words;
    for (const std::string& text : drawn_)
      if (!std::all_of(text.begin(), text.end(), ::isdigit)) words.insert(text);
    return words;
  }

  std::vector<std::string> drawn_;

 private:
  testing::RunWithCatalogues run_{SPARKFUSE_RUN_DIR};
  common::testing::ScopedEnvironment desktop_;
};

// Lines of a text as the game joins them.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  // The separator is a carriage return, and an empty line in the middle keeps its place: {"a", "",
  // "b"} gives "a\r\rb". An empty first line would vanish, as the text is still empty when the
  // next one comes.
  for (const char* line : lines) text += std::string(text.empty() ? "" : "\r") + line;
  return text;
}

TEST_P(Language, ASourceLocaleOrOneWithoutACatalogueDrawsTodaysTexts) {
  EXPECT_EQ(Tour(), "Sparkfuse");
  // The figures come from the Beginner win of the tour: 3BV/s is 15 / 36.6 = 0.41 and efficiency
  // 15 / 21 = 71%.
  const std::set<std::string> today = {
      "Loading... Please wait.",
      "New Game",
      "Best Time",
      "Help",
      "Credits",
      "Quit",
      "Back",
      "Choose game mode",
      "Beginner",
      "Intermediate",
      "Expert",
      "Loser",
      "No guessing: off",
      "No guessing: on",
      "Best time",
      "Statistics",
      "Reset",
      "Menu",
      "You win.",
      "You lose. Try again please.",
      "No board without guessing was found: this one may need a guess.",
      "3BV: 15   3BV/s: 0.41",
      "Clicks: 21   Efficiency: 71%",
      "Hints: 1 (+10 sec)",
      "Beginner : 37 sec",
      "Intermediate : 999 sec",
      "Expert : 999 sec",
      "Loser : 999 sec",
      "Played",
      "Won",
      "Win %",
      "Streak",
      "Best run",
      "Best",
      "Average",
      "36.6 sec",
      "50%",
      "0%",
      "-",
      "Won games (latest last):",
      "Beginner : 36.6 sec, 3BV 15, 3BV/s 0.41, clicks 21, efficiency 71%",
      Lines({"Game Mode: ", "Beginner : field 9x9 , 10 mines",
             "Intermediate : field 16x16 , 40 mines", "Expert : field 30x16 , 99 mines",
             "Loser : field 30x16 , 10 mines", "", "Controls:", "Left Mouse Button : Open Cell",
             "Right Mouse Button : Set flag", "Enter : Reset game", "Escape : Back to menu"}),
      Lines({"Keyboard:", "Arrow keys : Move the cursor", "Space : Open Cell", "F : Set flag",
             "D : Open around a number", "H : Hint (+10 sec)", "", "Middle Mouse Button, or both",
             "Buttons together : Open around", "a number with as many flags"}),
      Lines({"Programmer and game designer", "    the Sparkfuse team", "", "3D designer",
             "    the Sparkfuse team", "",
             "Contact: write to the Sparkfuse team through the project's issue tracker"}),
  };
  // The sets must be equal: a text drawn beyond this list fails the test as surely as a missing
  // one, so a new or reworded text has to be entered here.
  EXPECT_EQ(Words(), today);
}

// German shares the list with the C locales, so adding a German catalogue means taking it out of
// here.
INSTANTIATE_TEST_SUITE_P(English, Language,
                         ::testing::Values("C", "C.UTF-8", "POSIX", "en_US.UTF-8", "de_DE.UTF-8"));

// A suite of its own, since parameters are given per suite: the English locales do not reach these
// tests.
class Russian : public Language {};

// What a text reads once its proper names are gone: the game's name, the board's 3BV, and
// the keys as their caps name them.
std::string WithoutNames(std::string text) {
  // The colon and the leading \r narrow the match: "F" goes where it labels a key at the start of
  // a line, while a Latin F elsewhere is kept and fails the test.
  for (std::string_view name : {"Sparkfuse", "3BV", "Enter:", "Esc:", "\rF:", "\rD:", "\rH:"}) {
    // Each search starts from the front again, so a name that forms when its neighbours close up
    // is erased too; every pass shortens the text, which ends the loop.
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
      text.erase(at, name.size());
  }
  return text;
}

TEST_P(Russian, DrawsNoLatinButItsProperNames) {
  // The statistics cannot be kept: the player is told in the same language.
  fs::create_directory("stats.spf");
  EXPECT_EQ(Tour(), "Sparkfuse");
  for (const std::string& text : Words()) {
    const std::string rest = WithoutNames(text);
    EXPECT_TRUE(std::none_of(rest.begin(), rest.end(), ::isalpha)) << text;
  }
  // The loop above would pass any text without Latin letters, so some translations are checked
  // word for word, with the decimal comma: 0,41 for 0.41.
  const std::set<std::string> words = Words();
  for (const char* word :
       {"Загрузка... Подождите, пожалуйста.", "Новая игра", "Новичок", "Любитель", "Профессионал",
        "Неудачник", "Без угадывания: вкл.", "Победа!", "3BV: 15   3BV/с: 0,41", "36,6 сек",
        "Новичок: 36,6 сек, 3BV 15 (0,41/с), щелчков 21, эффективность 71%"})
    EXPECT_TRUE(words.count(word)) << word;
  const auto messages = core::RecordedMessages();
  ASSERT_FALSE(messages.empty());
  for (const auto& message : messages) {
    EXPECT_EQ(message.caption, "Sparkfuse");
    // rfind from position 0 matches at the very start or not at all, so this tests a prefix; what
    // follows the colon is left open.
    EXPECT_EQ(message.text.rfind("Не удалось сохранить статистику в «stats.spf»: ", 0), 0u)
        << message.text;
  }
}

TEST_P(Russian, MissingResourcesAreToldInRussian) {
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"data/font.nfa",
       "Не удаётся использовать файл шрифта «data/font.nfa»: файла нет или его не удаётся "
       "прочитать."},
      {"data/texpack1.mpx",
       "Не удаётся загрузить «font.bmp»: файла data/texpack1.mpx нет. Переустановите игру, "
       "пожалуйста."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh copy for each case: the font deleted in the first is back for the second, and the
    // relative path below points into the copy.
    testing::RunWithCatalogues run(SPARKFUSE_RUN_DIR);
    ASSERT_TRUE(run.ok());
    fs::remove(c.file);
    core::ClearRecordedMessages();
    GameSession game([] { return RunSparkfuse(1); });
    EXPECT_FALSE(game.Start());
    const auto messages = core::RecordedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Ошибка");
    EXPECT_EQ(messages[0].text, c.text);
  }
}

TEST_P(Russian, InstalledItFindsItsCatalogue) {
  common::testing::InstalledGame installed("sparkfuse");
  ASSERT_TRUE(installed.ok());
  GameSession game(GameMain);
  ASSERT_TRUE(game.Start());
  std::string caption;
  game.InGame([&] { caption = State().screen.menu.newGameButton.caption; });
  EXPECT_EQ(caption, "Новая игра");
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_EQ(installed.Changes(), "");
}

// Any Russian locale, whatever its country, codeset or modifier.
INSTANTIATE_TEST_SUITE_P(Locale, Russian, ::testing::Values("ru_RU.UTF-8", "ru_UA.UTF-8@x"));

}  // namespace
}  // namespace sparkfuse
