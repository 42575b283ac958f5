// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The functions a shared library exports by name, as the dynamic loader finds them: for
// the tests of an engine library that games open by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace core::testing {

// Fills `functions` with the defined text symbols of `library` (nm -D); a fatal failure
// when nm cannot be run or refuses the file (call with ASSERT_NO_FATAL_FAILURE).
inline void ListExportedFunctions(const std::string& library, std::set<std::string>* functions) {
  const std::string command = "nm -D --defined-only '" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr) << command;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    char type = 0;
    char name[400] = {};
    if (std::sscanf(line, "%*s %c %399s", &type, name) == 2 && type == 'T') functions->insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0) << command;
}

}  // namespace core::testing
