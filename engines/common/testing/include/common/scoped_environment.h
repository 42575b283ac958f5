// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Environment variables changed for as long as the object lives: each one named is set
// (or unset, for no value) now and given back its old value, or unset again, when the
// object goes. For tests that play under another desktop's settings (its language).
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    // Last first, so a variable named twice ends as it was before the first.
    for (auto it = old_.rbegin(); it != old_.rend(); ++it) Put(it->first, it->second);
  }

  void Set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    old_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Put(name, value);
  }

 private:
  static void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

}  // namespace common::testing
