// SPDX-License-Identifier: GPL-3.0-or-later
// Plays recorded in a window and replayed headless: the last frame and the files the
// game wrote must come out as they did in the recording.
#include "core/journal_replay.h"
#include "minebot/game.h"
#include "minebot/journal_program.h"

namespace {

MF_RECORDED_PLAYS_TEST(MinebotJournal, minebot, "records_and_moves", "won_record", "menus_lost");

}  // namespace
