// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's settings, kept in "settings.spf": one "name value" line each,
//   noguess on
// A missing, damaged or unknown line leaves its setting at the default.
#include <string>
#include <string_view>

namespace sparkfuse {

inline constexpr char kSettingsFile[] = "settings.spf";

struct Settings {
  // Boards are made so that the first opening leads to a win without a guess.
  bool noGuess = false;
  bool operator==(const Settings&) const = default;
};

Settings ParseSettings(std::string_view text);
std::string SerializeSettings(const Settings& s);

}  // namespace sparkfuse
