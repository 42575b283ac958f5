// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/files.h"
#include "common/i18n.h"
#include "common/scratch_dir.h"

using namespace common::i18n;

namespace {

// A catalogue as msgfmt lays it out: header, the two tables, then the strings.
std::string MakeMo(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The header entry has the empty text as its source and goes in front; the others keep the order
  // given.
  auto sorted = entries;
  sorted.insert(sorted.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
  std::uint32_t n = static_cast<std::uint32_t>(sorted.size());
  // The file header is seven 4-byte numbers, 28 bytes, and a table entry is 8. With four texts and
  // the header entry, n is 5: sources start at 28, translations at 68 and strings at 108.
  std::uint32_t sources = 28, translations = sources + n * 8, strings = translations + n * 8;
  std::string head(strings, '\0'), text;
  auto put = [&](std::uint32_t at, std::uint32_t v) { std::memcpy(&head[at], &v, 4); };
  // The magic number of the format. The words not set here stay zero: the revision, and a hash
  // table of no size.
  put(0, 0x950412de);
  put(8, n);
  put(12, sources);
  put(16, translations);
  // An entry holds the length without the closing zero, then the offset from the start of the
  // file.
  auto add = [&](std::uint32_t table, std::uint32_t i, const std::string& s) {
    put(table + i * 8, static_cast<std::uint32_t>(s.size()));
    put(table + i * 8 + 4, static_cast<std::uint32_t>(strings + text.size()));
    text += s;
    text += '\0';
  };
  for (std::uint32_t i = 0; i < n; ++i) add(sources, i, sorted[i].first);
  for (std::uint32_t i = 0; i < n; ++i) add(translations, i, sorted[i].second);
  return head + text;
}

// The plural forms are parted by zero bytes, so the length must come from the array. One is taken
// off for the literal's own closing zero.
constexpr char kMineForms[] = "%d мина\0%d мины\0%d мин";

// The byte \4 joins a context to its text, which keeps the two "Back" entries apart.
const std::string kRussian = MakeMo({
    {"Back", "Назад"},
    {"dialog\4Back", "Вернуться"},
    {"%d mine", std::string(kMineForms, sizeof kMineForms - 1)},
    {"Untranslated", ""},
});

// The function owns the map, so a pointer it returns is good only while that function object
// lives. An unset variable gives null, as getenv does.
GetEnv Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopLanguages, FollowTheLocaleVariablesAsGettextDoes) {
  using V = std::vector<std::string>;
  struct Case {
    std::map<std::string, std::string> env;
    V expected;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE goes before the locale but does not
  // replace it: "de:en_US" with ru_RU gives de, en_US, en, ru_RU, ru. The encoding is dropped, a
  // modifier kept, and empty or repeated entries are skipped.
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ru"}}, {}},  // C ignores LANGUAGE
      {{{"LANG", "POSIX"}}, {}},
      {{{"LANG", "en_GB.UTF-8"}}, {"en_GB", "en"}},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"en_US", "en"}},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, {}},
      {{{"LANG", "ru_RU"}, {"LANGUAGE", "de:en_US"}}, {"de", "en_US", "en", "ru_RU", "ru"}},
      {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS@latin", "sr_RS", "sr@latin", "sr"}},
      {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "ru::ru_RU"}}, {"ru", "ru_RU"}},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopLanguages(Env(c.env)), c.expected);
}

TEST(Catalogue, TranslatesPlainContextAndPluralTexts) {
  auto catalogue = ParseMo(kRussian, "ru");
  ASSERT_TRUE(catalogue);
  Use(std::move(catalogue));
  EXPECT_EQ(Language(), "ru");
  EXPECT_STREQ(Tr("Back"), "Назад");
  EXPECT_EQ(TrC("dialog", "Back"), "Вернуться");
  // An unknown context gives the source text, not the translation of the plain "Back".
  EXPECT_EQ(TrC("menu", "Back"), "Back");
  // An empty translation counts as none.
  EXPECT_STREQ(Tr("Untranslated"), "Untranslated");
  EXPECT_STREQ(Tr("Not there"), "Not there");
  // Russian takes the first form for numbers ending in 1, the second for 2 to 4, the third
  // otherwise. Endings 11 to 14 take the third too, hence 11 and 112.
  const std::pair<long, const char*> plurals[] = {{1, "%d мина"}, {3, "%d мины"},  {5, "%d мин"},
                                                  {11, "%d мин"}, {21, "%d мина"}, {112, "%d мин"}};
  for (auto [n, form] : plurals) EXPECT_EQ(TrN("%d mine", "%d mines", n), form) << n;
  // The catalogue is shared by the process, so it is put away here; the English rule then picks
  // the plural for 2.
  Use(std::nullopt);
  EXPECT_STREQ(Tr("Back"), "Back");
  EXPECT_EQ(TrN("%d mine", "%d mines", 2), "%d mines");
}

TEST(Catalogue, ReadsWhatMsgfmtWrites) {
  // A file from the real tool, so the reader is not tested against MakeMo's layout alone.
  auto bytes = common::ReadFile(MF_MO_SAMPLE);
  ASSERT_TRUE(bytes);
  auto catalogue = ParseMo(*bytes, "ru");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(*catalogue->Find("Back"), "Назад");
  EXPECT_EQ(*catalogue->Find("dialog\4Back"), "Вернуться");
  EXPECT_EQ(catalogue->Plural("%d mine", "%d mines", 22), "%d мины");
}

TEST(Catalogue, DamagedBytesAreRefusedNeverRead) {
  for (std::size_t size = 0; size < kRussian.size(); ++size) {
    auto cut = ParseMo(std::string_view(kRussian).substr(0, size));
    // A cut file may be refused or read in part; what counts is that nothing past its end is
    // touched.
    if (cut) {
      EXPECT_LE(cut->entries.size(), 4u);
    }
  }
  std::string wrong_magic = kRussian;
  wrong_magic[0] = 'x';
  EXPECT_FALSE(ParseMo(wrong_magic));
  std::string past_end = kRussian;
  std::uint32_t huge = 0x7fffffff;
  // 28 is where the source table starts, 8 skips the header's entry and 4 skips the length.
  std::memcpy(&past_end[28 + 8 + 4], &huge, 4);  // the second source's offset
  EXPECT_FALSE(ParseMo(past_end));
}

using Translations = common::testing::InScratchDir;

TEST_F(Translations, TakesTheFirstLanguageWithACatalogueFromTheFoldersInOrder) {
  Write("installed/ru/LC_MESSAGES/krt.mo", kRussian);
  Write("tree/de/LC_MESSAGES/other.mo", kRussian);
  Write("tree/en/LC_MESSAGES/krt.mo", MakeMo({{"Назад", "Back"}}));
  auto env = Env({{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:en:ru"}});
  // Languages are tried in order, each in all folders: "de" has only another program's catalogue,
  // so "en" wins over "ru".
  EXPECT_EQ(Init("krt", {"tree", "installed"}, env), "en");
  EXPECT_STREQ(Tr("Назад"), "Back");
  EXPECT_EQ(Init("krt", {"installed"}, env), "ru");
  EXPECT_EQ(Init("krt", {"tree"}, Env({{"LANG", "C.UTF-8"}})), "");
  EXPECT_STREQ(Tr("Назад"), "Назад");
  Write("tree/en/LC_MESSAGES/krt.mo", "garbage");
  // A damaged catalogue ends the search: "ru" is not tried after it, and the texts stay
  // untranslated.
  EXPECT_EQ(Init("krt", {"tree", "installed"}, env), "");
}

TEST(Fill, PutsTheArgumentsWhereTheTextSays) {
  EXPECT_EQ(Fill("%2 из %1", {"5", "3"}), "3 из 5");
  // Only a number that has an argument is replaced, as often as it occurs; "%3" and lone percent
  // signs stay.
  EXPECT_EQ(Fill("%1%1 100% %3 %", {"a", "b"}), "aa 100% %3 %");
  EXPECT_EQ(Fill("%1", {"%2"}), "%2");  // an argument is never read again
}

TEST(LocaleFolders, BesideTheRuntimeFoldersThenInTheInstalledTreeThenTheSystems) {
  EXPECT_EQ(TreeLocaleFolder("build/release/run/krt"), "build/release/run/locale");
  using V = std::vector<std::string>;
  // The closing slash must not count as an empty last folder, or "locale" would land inside "krt"
  // instead of beside it.
  EXPECT_EQ(LocaleFolders("/opt/mf/share/games/minefield-collection/krt/"),
            (V{"/opt/mf/share/games/minefield-collection/locale", "/opt/mf/share/locale",
               "/usr/share/locale"}));
}

}  // namespace
