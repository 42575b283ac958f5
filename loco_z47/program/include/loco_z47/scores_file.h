// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score table's file, "top.txt" beside the game unless told otherwise.
#include <string>
#include <string_view>

#include "loco_z47/scores.h"

namespace loco_z47 {

// `path` in the game's own form, resolved like every game path. On failure `lines` stay
// as they were and `error` names the file before what is wrong with it.
bool LoadScores(TTopLines& lines, std::string* error = nullptr,
                std::string_view path = kScoresFile);
// Stops any entry first (SerializeScores); the file is replaced atomically.
bool SaveScores(TTopLines& lines, std::string* error = nullptr,
                std::string_view path = kScoresFile);

}  // namespace loco_z47
