// SPDX-License-Identifier: GPL-3.0-or-later
// Plays recorded in a window and replayed headless: the last frame and the files the
// game wrote must come out as they did in the recording.
#include "core/journal_replay.h"
#include "krt/game.h"
#include "krt/journal_program.h"

namespace {

MF_RECORDED_PLAYS_TEST(KrtJournal, krt, "play_life_lost", "menus_won");

}  // namespace
