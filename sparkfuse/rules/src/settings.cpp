// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/settings.h"

#include "sparkfuse/text_lines.h"

namespace sparkfuse {

// Reads and writes the settings as lines of text; an unknown line changes nothing, and when a
// setting appears twice the later line wins.
Settings ParseSettings(std::string_view text) {
  Settings s;
  ForEachLine(text, [&](std::string_view line) {
    if (line == "noguess on") s.noGuess = true;
    if (line == "noguess off") s.noGuess = false;
  });
  return s;
}

std::string SerializeSettings(const Settings& s) {
  return std::string("noguess ") + (s.noGuess ? "on" : "off") + "\n";
}

}  // namespace sparkfuse
