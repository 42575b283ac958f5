// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a level set-up put its items, for tests that compare two set-ups.
#include <vector>

#include "krt/game_map.h"

namespace krt::testing {

// The kind under every cell, 0 for none, column by column.
inline std::vector<int> ItemLayout(const TMap& map) {
  std::vector<int> out;
  for (const auto& column : map.Cells)
    for (const auto& c : column) out.push_back(c.Empty ? 0 : c.Item);
  return out;
}

}  // namespace krt::testing
