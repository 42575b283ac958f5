// SPDX-License-Identifier: GPL-3.0-or-later
// The same play in English and in Russian, chosen by the desktop's locale, with every text
// the program hands the engine to draw; LOCO_SHOTS=folder keeps a picture of each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/desktop_language.h"
#include "common/files.h"
#include "common/installed_game.h"
#include "common/paths.h"
#include "core/core.h"
#include "core/testing.h"
#include "loco_z47/frame.h"
#include "zengl/zengl.h"

namespace loco_z47 {
namespace {

namespace fs = std::filesystem;
using core::testing::GameSession;

constexpr int kScanEnter = 0x1C, kScanEscape = 0x01, kScanSpace = 0x39;

// Every text drawn since the play began, in UTF-8.
std::set<std::string> drawn;
zglPFN_text_DrawEx engineDrawEx = nullptr;
zglPFN_text_DrawInRectEx engineDrawInRect = nullptr;

void RecordDrawEx(zglPFont font, float x, float y, float scale, float step, const char* text,
                  std::uint8_t alpha, std::uint32_t color, std::uint32_t flags) {
  drawn.insert(common::Cp1251ToUtf8(text));
  engineDrawEx(font, x, y, scale, step, text, alpha, color, flags);
}

void RecordDrawInRect(zglPFont font, const zglTRect* rect, float scale, float step,
                      const char* text, std::uint8_t alpha, std::uint32_t color,
                      std::uint32_t flags) {
  drawn.insert(common::Cp1251ToUtf8(text));
  engineDrawInRect(font, rect, scale, step, text, alpha, color, flags);
}

// The build tree's run folder copied as the program finds it there, its compiled
// catalogues beside it, and the desktop's locale (LANG) set to the parameter.
class Language : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    std::string error;
    ASSERT_TRUE(common::testing::EnterRunFolderCopy(LOCO_RUN_DIR, &error)) << error;
    language_.emplace(GetParam());
    core::ClearRecordedMessages();
  }

  // Logo, menu, the three panels, a game, its pause and the end with a score whose name
  // is left empty; returns the window's caption.
  static std::string Play(const std::string& shots) {
    drawn.clear();
    GameSession game([] { return RunLoco(4711); });
    EXPECT_TRUE(game.Start());
    std::string caption;
    game.InGame([&] {
      caption = core::Caption();
      engineDrawEx = text_DrawEx;
      engineDrawInRect = text_DrawInRectEx;
      text_DrawEx = RecordDrawEx;
      text_DrawInRectEx = RecordDrawInRect;
    });
    auto shot = [&](const char* screen) {
      if (shots.empty()) return;
      EXPECT_TRUE(game.Screenshot(fs::path(shots) / (std::string(screen) + ".png")));
    };
    game.Advance(300);
    shot("logo");
    game.PressScan(kScanSpace);
    game.MoveMouse(190, 426);  // over the dimmed "Continue"
    game.Advance(100);
    shot("menu");
    game.Click(320, 426);
    game.Advance(600);
    shot("scores");
    game.Click(450, 426);
    game.Advance(600);
    shot("credits");
    game.Click(60, 426);
    game.Advance(600);
    game.MoveMouse(61, 279);
    game.Advance(20);
    shot("levels");
    game.Click(61, 279);
    EXPECT_EQ(State().play.game->gameState, GameState::Play);
    game.Advance(2000);
    shot("play");
    game.PressScan(kScanEscape);
    game.MoveMouse(190, 426);
    game.Advance(100);
    shot("pause");
    game.Click(190, 426);
    game.InGame([] {
      TGame& g = *State().play.game;
      g.score = 1500;
      g.train.x = static_cast<float>(kCellSize * g.lastColumn + 5);
      g.train.rect.x = g.train.x + 1;
      g.cameraMoving = false;
    });
    game.Advance(100);
    EXPECT_EQ(State().play.game->gameState, GameState::Menu);
    shot("entry");
    game.PressScan(kScanEnter);
    game.Advance(100);
    shot("table");
    game.InGame([] {
      text_DrawEx = engineDrawEx;
      text_DrawInRectEx = engineDrawInRect;
    });
    EXPECT_EQ(game.Quit(), 0);
    return caption;
  }

  static std::string Shots(const char* language) {
    const char* folder = std::getenv("LOCO_SHOTS");
    if (!folder) return {};
    const fs::path out = fs::absolute(fs::path(folder) / language);
    fs::create_directories(out);
    return out.string();
  }

 private:
  core::testing::RunDir scratch_;
  std::optional<common::testing::DesktopLanguage> language_;
};

// Whatever the language, the table keeps the names as the game writes them.
const char kTableAfterPlay[] =
    "Stoker\r\n2400\r\nConductor\r\n1800\r\nAnonymous\r\n1500\r\nSignalman\r\n1300\r\n"
    "Porter\r\n900\r\n";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLatin(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsScore(std::string_view text, std::string_view label) {
  return text.substr(0, label.size()) == label && IsNumber(text.substr(label.size()));
}

TEST_P(Language, WithoutACatalogueTodaysTextsAreDrawn) {
  const std::string caption = Play(Shots(GetParam()));
  EXPECT_EQ(caption, "Loco Z47");
  std::set<std::string> words;
  bool score_shown = false;
  for (const std::string& text : drawn) {
    if (IsScore(text, "Score: "))
      score_shown = true;
    else if (!IsNumber(text))
      words.insert(text);
  }
  EXPECT_TRUE(score_shown);
  const std::set<std::string> today = {
      "New\ngame",     "Continue",    "Scores",      "Credits",
      "Exit",          "Pause",       "programming", "Pavel Shpalin",
      "gamedesign",    "Ida Strelka", "engine",      "Lev Kolev",
      "Railyard 2024", "Stoker",      "Conductor",   "Signalman",
      "Porter",        "Trainee",     "Anonymous",   ""};  // "": the name being typed, empty yet
  EXPECT_EQ(words, today);
  EXPECT_EQ(common::ReadFile("top.txt"), kTableAfterPlay);
}

INSTANTIATE_TEST_SUITE_P(SourceTexts, Language,
                         ::testing::Values("en_US.UTF-8", "C", "C.UTF-8", "de_DE.UTF-8"));

class Russian : public Language {};

TEST_P(Russian, DrawsNoLatinButItsProperNames) {
  const std::string caption = Play(Shots("ru"));
  EXPECT_EQ(caption, "Локомотив Z47");
  // The pictures with the game's name in them come from the language's overlay.
  for (const char* picture : {"data/logo.png", "data/game_logo.png"})
    EXPECT_EQ(common::ResolveRead(picture), fs::path("lang/ru") / picture);
  const std::set<std::string> names = {"Railyard 2024"};
  bool score_shown = false;
  for (const std::string& text : drawn) {
    score_shown = score_shown || IsScore(text, "Счёт: ");
    if (names.count(text)) continue;
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), IsLatin)) << text;
  }
  EXPECT_TRUE(score_shown);
  for (const char* word : {"Новая\nигра", "Дальше", "Пауза", "Аноним", "Кочегар", "Павел Шпалин"})
    EXPECT_TRUE(drawn.count(word)) << word;
  EXPECT_EQ(common::ReadFile("top.txt"), kTableAfterPlay);
}

TEST_P(Russian, SaysWhyTheScoreTableCannotBeRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "top.txt: файл пуст"},
      {"A\r\n10\r\nB\r\n9\r\n", "top.txt: в файле только 2 записи из 5"},
      {"A\r\n10\r\nB\r\nlots\r\n", "top.txt: строка 4: очки записи 2 («lots») — не целое число"},
  };
  for (const auto& [table, why] : cases) {
    ASSERT_TRUE(common::WriteFileAtomic("top.txt", table));
    core::ClearRecordedMessages();
    GameSession game([] { return RunLoco(4711); });
    EXPECT_FALSE(game.Start());
    EXPECT_EQ(game.ExitCode(), 1);
    const auto messages = core::RecordedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Ошибка");
    EXPECT_EQ(messages[0].text,
              std::string("Ошибка ввода-вывода: не удаётся прочитать таблицу рекордов.\n") + why);
  }
}

// Installed, the catalogue is in share/locale, found from the data folder the game runs in.
TEST_P(Russian, InstalledItFindsItsCatalogueAndPictures) {
  common::testing::InstalledGame installed("loco_z47");
  ASSERT_TRUE(installed.ok());
  const fs::path prefix = common::testing::InstalledCollection::Get().prefix();
  EXPECT_TRUE(fs::exists(prefix / "share/locale/ru/LC_MESSAGES/loco_z47.mo"));
  GameSession game(GameMain);
  ASSERT_TRUE(game.Start());
  std::string caption;
  game.InGame([&] { caption = core::Caption(); });
  EXPECT_EQ(caption, "Локомотив Z47");
  EXPECT_EQ(common::ResolveRead("data/logo.png"), fs::path("lang/ru/data/logo.png"));
  EXPECT_EQ(game.Quit(), 0);
  EXPECT_EQ(installed.Changes(), "");
}

INSTANTIATE_TEST_SUITE_P(Locale, Russian, ::testing::Values("ru_RU.UTF-8"));

}  // namespace
}  // namespace loco_z47
