// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/cp1251.h"
#include "common/i18n.h"

namespace fs = std::filesystem;

namespace common {
namespace {

// Lower case of one code point: ASCII, Cyrillic А-Я and Ё.
char32_t Lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c == 0x401) return 0x451;
  return c;
}

// Folds UTF-8 into lower-case code points without validating it: a stray continuation byte passes
// through as a code point of its own. The bytes D0 96 give 0x10 << 6 | 0x16 = 0x416, which Lower
// turns into 0x436.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    // The size check ends a sequence that the string cuts off.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(Lower(cp));
  }
  return out;
}

// Splits at either slash and drops empty parts, so "a//b\" gives a and b. A leading slash is lost
// here, which is why Resolve tests for it separately.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Walks the path part by part, replacing each with the spelling found on disk. `dir` is where the
// next part is looked up and `result` is what the caller gets; they differ only by `base`, which a
// relative result leaves out.
fs::path Resolve(const fs::path& base, std::string_view path) {
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  fs::path dir = absolute ? fs::path("/") : base;
  fs::path result = absolute ? fs::path("/") : fs::path();
  bool matching = true;
  for (const std::string& part : Components(path)) {
    if (part == ".") continue;
    fs::path chosen = part;
    if (matching && part != "..") {
      std::error_code ec;
      fs::path exact = dir / part;
      // The exact spelling wins over a name that differs only in case, and saves scanning the
      // folder.
      if (fs::exists(exact, ec)) {
        chosen = part;
      } else {
        bool found = false;
        // An empty `dir` stands for the working folder, but the iterator needs a real name for it.
        for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
             !ec && it != end; it.increment(ec)) {
          std::string name = it->path().filename().string();
          if (SameNameIgnoringCase(name, part)) {
            chosen = name;
            found = true;
            break;
          }
        }
        // Below a missing part nothing can match, so the rest keeps the caller's spelling. That
        // lets a file not yet created still get a usable path.
        if (!found) matching = false;
      }
    }
    dir /= chosen;
    result /= chosen;
  }
  return result;
}

// A path the per-user folder may hold: relative and naming something.
bool IsRelative(std::string_view path) {
  return !path.empty() && path[0] != '/' && path[0] != '\\';
}

// The user's home: $HOME, or the password database when it is unset.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// The translated copy of `path` in the overlay of the catalogue's language, if there is one.
std::optional<fs::path> InLanguageOverlay(std::string_view path) {
  const std::string& language = i18n::Language();
  if (language.empty()) return std::nullopt;
  std::vector<std::string> names{language};
  // A language of "pt_BR" tries lang/pt_BR first, then lang/pt.
  if (auto cut = language.find_first_of("_@"); cut != std::string::npos)
    names.push_back(language.substr(0, cut));
  for (const std::string& name : names) {
    fs::path found = ResolveIn(fs::path("lang") / name, path);
    std::error_code ec;
    if (fs::exists(found, ec)) return found;
  }
  return std::nullopt;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return Decode(a) == Decode(b);
}

// An empty result means there is no per-user folder, and the callers then use the working folder.
fs::path PerUserFolder() {
  const char* name = std::getenv("MF_USER_DATA");
  if (!name || !*name) return {};
  fs::path folder;
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    folder = xdg;
  } else {
    fs::path home = HomeFolder();
    if (home.empty()) return {};
    folder = home / ".local" / "share";
  }
  // Appending an absolute path would replace `folder` altogether, so any leading slash is taken
  // off the name first.
  return folder / fs::path(name).relative_path();
}

// The player's own copy comes before the translated one, and that before the working folder's. The
// last is returned without checking that it exists.
fs::path ResolveRead(std::string_view path) {
  if (IsRelative(path)) {
    if (fs::path mine = PerUserFolder(); !mine.empty()) {
      fs::path found = ResolveIn(mine, path);
      std::error_code ec;
      if (fs::exists(found, ec)) return found;
    }
    if (auto translated = InLanguageOverlay(path)) return *translated;
  }
  return Resolve(fs::path(), path);
}

fs::path ResolveWrite(std::string_view path) {
  if (IsRelative(path)) {
    if (fs::path mine = PerUserFolder(); !mine.empty()) {
      fs::path target = ResolveIn(mine, path);
      std::error_code ec;
      // A failure here is not reported; the caller gets the target path either way.
      fs::create_directories(target.parent_path(), ec);
      return target;
    }
  }
  return Resolve(fs::path(), path);
}

fs::path ResolveIn(const fs::path& base, std::string_view path) {
  fs::path rel = Resolve(base, path);
  // An absolute `path` was resolved from the root, so `base` plays no part in it.
  return rel.is_absolute() ? rel : base / rel;
}

}  // namespace common
