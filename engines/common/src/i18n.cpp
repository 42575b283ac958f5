// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/i18n.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/files.h"

namespace common::i18n {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The same magic read on a machine of the other byte order: every number in the file then needs
// its bytes swapped.
constexpr std::uint32_t kMagicSwapped = 0xde120495;
constexpr char kContextSeparator = '\4';

// The catalogue in use, one for the whole program and without a lock. The language is kept beside
// it so that Language() has a string to refer to even when there is no catalogue.
struct Current {
  std::optional<Catalogue> catalogue;
  std::string language;
};

Current& Now() {
  static Current current;
  return current;
}

// Cuts off codeset and modifier before comparing, so "C.UTF-8" counts as "C"; an unset locale
// counts too.
bool IsSourceLocale(std::string_view locale) {
  auto base = locale.substr(0, locale.find_first_of(".@"));
  return base.empty() || base == "C" || base == "POSIX";
}

// "pt_BR.UTF-8@x" -> "pt_BR@x", "pt_BR", "pt@x", "pt", as gettext looks them up.
void AddWithFallbacks(std::string_view name, std::vector<std::string>& out) {
  std::string_view modifier;
  if (auto at = name.find('@'); at != std::string_view::npos) {
    // The modifier keeps its '@', so it can be appended as it is. It is taken off before the
    // codeset, which stands in front of it.
    modifier = name.substr(at);
    name = name.substr(0, at);
  }
  name = name.substr(0, name.find('.'));
  auto language = name.substr(0, name.find('_'));
  // Also passes over empty items ("ru::en") and a "C" inside LANGUAGE.
  if (language.empty() || IsSourceLocale(name)) return;
  std::vector<std::string> candidates;
  if (!modifier.empty()) candidates.push_back(std::string(name) + std::string(modifier));
  candidates.emplace_back(name);
  if (language != name) {
    if (!modifier.empty()) candidates.push_back(std::string(language) + std::string(modifier));
    candidates.emplace_back(language);
  }
  // The first mention keeps its place: LANGUAGE=ru:en with LANG=ru_RU.UTF-8 gives "ru", "en",
  // "ru_RU".
  for (auto& c : candidates) {
    bool seen = false;
    for (const auto& o : out) seen = seen || o == c;
    if (!seen) out.push_back(std::move(c));
  }
}

// Copied with memcpy because `at` need not be aligned. The caller must have checked that four
// bytes lie there.
std::uint32_t Word(std::string_view bytes, std::size_t at, bool swapped) {
  std::uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return swapped ? __builtin_bswap32(v) : v;
}

// The string a table entry names, if it lies inside the file with its terminator.
std::optional<std::string_view> TableString(std::string_view bytes, std::uint32_t table,
                                            std::uint32_t index, bool swapped) {
  // Each entry is two 32-bit words, length then offset. The sums are made in 64 bits, so large
  // values from a damaged file cannot wrap round and pass the checks.
  std::uint64_t entry = std::uint64_t{table} + std::uint64_t{index} * 8;
  if (entry + 8 > bytes.size()) return std::nullopt;
  std::uint64_t length = Word(bytes, entry, swapped);
  std::uint64_t offset = Word(bytes, entry + 4, swapped);
  // With >= rather than >, the byte after the string is inside the file too and can be read as its
  // terminator.
  if (offset + length >= bytes.size() || bytes[offset + length] != '\0') return std::nullopt;
  return bytes.substr(offset, length);
}

}  // namespace

std::vector<std::string> DesktopLanguages(const GetEnv& get_env) {
  auto env = [&](const char* name) -> std::string_view {
    const char* v = get_env ? get_env(name) : std::getenv(name);
    return v ? v : "";
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to empty text is passed over like an unset one.
    locale = env(name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> out;
  // Comes before LANGUAGE is read: under the C locale that list has no effect.
  if (IsSourceLocale(locale)) return out;
  std::string_view list = env("LANGUAGE");
  while (!list.empty()) {
    auto colon = list.find(':');
    AddWithFallbacks(list.substr(0, colon), out);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
  }
  AddWithFallbacks(locale, out);
  return out;
}

int PluralIndex(std::string_view language, long n) {
  if (n < 0) n = -n;
  // The prefix covers "ru_RU" and its like. 1 and 21 give 0; 2 and 24 give 1; 5, 11, 12 and 112
  // give 2, as the teens are kept out by the n % 100 tests.
  if (language.substr(0, 2) == "ru") {
    if (n % 10 == 1 && n % 100 != 11) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
    return 2;
  }
  return n == 1 ? 0 : 1;
}

const std::string* Catalogue::Find(std::string_view source) const {
  auto it = entries.find(std::string(source));
  // An empty msgstr is an entry not yet translated, so the source text is shown instead of
  // nothing.
  if (it == entries.end() || it->second.empty()) return nullptr;
  return &it->second;
}

std::string_view Catalogue::Plural(std::string_view singular, std::string_view plural,
                                   long n) const {
  const std::string* forms = Find(singular);
  if (!forms) return n == 1 ? singular : plural;
  std::string_view rest = *forms;
  // Skips one NUL-ended form for each step of the index: 5 in Russian has index 2, so two forms
  // are passed and the third is returned. An entry with too few forms falls back to the source
  // texts. The result points into the catalogue or the arguments and lives no longer than they do.
  for (int index = PluralIndex(language, n); index > 0; --index) {
    auto nul = rest.find('\0');
    if (nul == std::string_view::npos) return n == 1 ? singular : plural;
    rest = rest.substr(nul + 1);
  }
  return rest.substr(0, rest.find('\0'));
}

std::optional<Catalogue> ParseMo(std::string_view bytes, std::string language) {
  // The five 32-bit words read below: magic, revision, entry count and the offsets of the two
  // tables.
  if (bytes.size() < 20) return std::nullopt;
  std::uint32_t magic = Word(bytes, 0, false);
  if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
  bool swapped = magic == kMagicSwapped;
  if (Word(bytes, 4, swapped) >> 16 > 1) return std::nullopt;  // major revision 0 or 1
  std::uint32_t count = Word(bytes, 8, swapped);
  std::uint32_t sources = Word(bytes, 12, swapped);
  std::uint32_t translations = Word(bytes, 16, swapped);
  // Each entry takes eight bytes in a table, so a larger count is false; refused here, before
  // reserve() could ask for a huge amount of memory.
  if (std::uint64_t{count} * 8 > bytes.size()) return std::nullopt;
  Catalogue catalogue;
  catalogue.language = std::move(language);
  catalogue.entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto source = TableString(bytes, sources, i, swapped);
    auto translation = TableString(bytes, translations, i, swapped);
    // One bad string rejects the whole file; a catalogue is never half loaded.
    if (!source || !translation) return std::nullopt;
    if (source->empty()) continue;  // the header
    // A plural entry's source is "singular\0plural": it is found by its singular.
    auto key = source->substr(0, source->find('\0'));
    // The translation is stored with its inner NULs, which Plural() splits on. Of two entries with
    // the same key the first stays.
    catalogue.entries.emplace(std::string(key), std::string(*translation));
  }
  return catalogue;
}

std::string TreeLocaleFolder(std::string_view runtime_dir) {
  return (std::filesystem::path(runtime_dir).parent_path() / "locale").string();
}

std::vector<std::string> LocaleFolders(std::string_view data_dir) {
  std::error_code ec;
  std::filesystem::path data = data_dir.empty() ? std::filesystem::current_path(ec) : data_dir;
  data = std::filesystem::absolute(data, ec).lexically_normal();
  // Without this, parent_path() in TreeLocaleFolder would only drop the trailing slash and look
  // inside the data folder instead of beside it.
  if (!data.has_filename()) data = data.parent_path();  // "run/krt/" as "run/krt"
  return {TreeLocaleFolder(data.string()), (data / MF_LOCALE_FROM_DATA).lexically_normal().string(),
          "/usr/share/locale"};
}

std::string Init(std::string_view domain, const std::vector<std::string>& folders,
                 const GetEnv& get_env) {
  // Dropped first, so each way out without a catalogue leaves the source texts in force.
  Use(std::nullopt);
  std::string file = std::string(domain) + ".mo";
  // Languages are the outer loop: a preferred language in the last folder wins over a lesser one
  // in the first.
  for (const auto& language : DesktopLanguages(get_env)) {
    for (const auto& folder : folders) {
      auto path = std::filesystem::path(folder) / language / "LC_MESSAGES" / file;
      auto load = LoadFile(path);
      if (!load.loaded()) continue;
      auto catalogue = ParseMo(load.bytes, language);
      if (!catalogue) {
        std::fprintf(stderr, "%s: the translation is damaged and was not used\n",
                     path.string().c_str());
        // A damaged file ends the search; neither later folders nor later languages are tried.
        return {};
      }
      Use(std::move(catalogue));
      return language;
    }
  }
  return {};
}

void Use(std::optional<Catalogue> catalogue) {
  auto& now = Now();
  // The language must be copied before the catalogue is moved from on the next line.
  now.language = catalogue ? catalogue->language : std::string();
  now.catalogue = std::move(catalogue);
}

const std::string& Language() {
  return Now().language;
}

const char* Tr(const char* source) {
  const auto& catalogue = Now().catalogue;
  if (!catalogue) return source;
  const std::string* found = catalogue->Find(source);
  // Points into the catalogue's own entry, which is why Use() ends its life; otherwise it is the
  // caller's pointer.
  return found ? found->c_str() : source;
}

std::string Tr(std::string_view source) {
  const auto& catalogue = Now().catalogue;
  const std::string* found = catalogue ? catalogue->Find(source) : nullptr;
  return found ? *found : std::string(source);
}

std::string TrC(std::string_view context, std::string_view source) {
  const auto& catalogue = Now().catalogue;
  if (catalogue) {
    // Builds the key as the catalogue stores it, context first. A text present only without a
    // context is not found this way.
    std::string key = std::string(context) + kContextSeparator + std::string(source);
    if (const std::string* found = catalogue->Find(key)) return *found;
  }
  return std::string(source);
}

std::string TrN(std::string_view singular, std::string_view plural, long n) {
  const auto& catalogue = Now().catalogue;
  if (!catalogue) return std::string(n == 1 ? singular : plural);
  return std::string(catalogue->Plural(singular, plural, n));
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character below '1' gives a negative difference that wraps to a huge number, so the single
    // test index < 9 rejects both sides of '1' to '9'. A '%' at the very end gets 9 and is kept.
    std::size_t index = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
    if (text[i] == '%' && index < 9 && index < args.size()) {
      // Arguments are copied without being scanned, so a "%1" inside one stays as it is. Only one
      // digit is read: "%12" is the first argument followed by "2".
      out += args.begin()[index];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace common::i18n
