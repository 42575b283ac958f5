// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record tables on disk: "data\mini.txt" and the others, found where the game's paths
// lead, written atomically.
#include <string>
#include <vector>

#include "cryptfield/records.h"

namespace cryptfield {

// Loads the table from its file; `exists` tells whether the file was there. The file is
// never written here.
std::vector<std::string> LoadRecords(Level level, bool* exists = nullptr);
bool SaveRecords(Level level, const std::vector<std::string>& lines, std::string* error = nullptr);

}  // namespace cryptfield
