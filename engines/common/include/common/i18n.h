// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translations of a program's own texts from gettext catalogues (.mo files made by
// msgfmt), read by us rather than through libintl: glibc's gettext answers only after
// setlocale succeeded, and a desktop may name a locale (LANG=en_GB.UTF-8) that is not
// generated on the machine. The source texts are the program's own; a language without a
// catalogue, and the C and POSIX locales, show them unchanged.
//
//   common::i18n::Init("krt", common::i18n::LocaleFolders());
//   label = common::i18n::Tr("Настройки");        // "Settings" under LANG=en_US.UTF-8
//   text = common::i18n::TrN("%d mine", "%d mines", n);
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace common::i18n {

using GetEnv = std::function<const char*(const char*)>;

// The languages the desktop asks for, best first, the way gettext reads them: the locale
// is the first set of LC_ALL, LC_MESSAGES, LANG; when it is unset, C or POSIX (with any
// codeset, C.UTF-8 among them) the list is empty. Otherwise LANGUAGE, a colon-separated
// list, comes first, then the locale. Each name is given with its fallbacks
// ("pt_BR.UTF-8@x" -> "pt_BR@x", "pt_BR", "pt@x", "pt"), without repeats.
std::vector<std::string> DesktopLanguages(const GetEnv& get_env = {});

// One compiled catalogue. Plural forms follow the catalogue's language: Russian has three,
// every other language the two of English.
struct Catalogue {
  std::string language;                                  // as found on disk ("ru", "en")
  std::unordered_map<std::string, std::string> entries;  // msgid (with "ctx\4" prefix) -> msgstr
  // For a plural entry the key is the singular source; the value holds the forms joined by NUL.

  const std::string* Find(std::string_view source) const;
  std::string_view Plural(std::string_view singular, std::string_view plural, long n) const;
};

// Reads the bytes of a .mo file; nothing when they are not a well-formed catalogue
// (wrong magic, a table or string past the end, a string without its terminator).
std::optional<Catalogue> ParseMo(std::string_view bytes, std::string language = {});

// The plural form index of n in a language: 0..2 for Russian ("ru", "ru_RU", ...), 0..1 else.
int PluralIndex(std::string_view language, long n);

// Finds DOMAIN.mo as FOLDER/LANG/LC_MESSAGES/DOMAIN.mo for the first desktop language
// (DesktopLanguages) that has one, trying each folder in turn for each language, and makes
// it the program's catalogue. Returns the language chosen, or "" for the source texts (no
// language asked for, none with a catalogue, or a damaged file, which is reported once on
// stderr and otherwise ignored).
std::string Init(std::string_view domain, const std::vector<std::string>& folders,
                 const GetEnv& get_env = {});

// The folder of compiled catalogues beside a program's runtime folder in the build tree
// (build/release/run/locale for build/release/run/krt).
std::string TreeLocaleFolder(std::string_view runtime_dir);

// Where a program whose data folder (the folder it runs in) is `data_dir` finds its
// catalogues, best first: beside its runtime folder in the build tree, the installed
// tree's share/locale reached from the data folder (so a moved tree still finds it), then
// the system's /usr/share/locale. The working folder when `data_dir` is empty.
std::vector<std::string> LocaleFolders(std::string_view data_dir = {});

// The language Init chose ("" for the source texts).
const std::string& Language();

// The translation of a source text, or the source itself. The pointer stays valid until
// the next Init.
const char* Tr(const char* source);
std::string Tr(std::string_view source);
// A text chosen from its context ("menu" and "Back" stay apart from "dialog" and "Back").
std::string TrC(std::string_view context, std::string_view source);
// The form of a text for a count: the catalogue's plural rule, or singular for n == 1.
std::string TrN(std::string_view singular, std::string_view plural, long n);

// A text with %1 .. %9 replaced by the arguments, so that a translation may put them in
// its own order: Fill(Tr("%1: line %2"), {path, std::to_string(line)}). Any other '%'
// stays as it is, and so does a number without its argument.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

// Makes a catalogue the program's own, as Init does; for tests.
void Use(std::optional<Catalogue> catalogue);

}  // namespace common::i18n
