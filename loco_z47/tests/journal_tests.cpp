// SPDX-License-Identifier: GPL-3.0-or-later
// Plays recorded in a window and replayed headless: the last frame and the files the
// game wrote must come out as they did in the recording.
#include "core/journal_replay.h"
#include "loco_z47/frame.h"
#include "loco_z47/journal_program.h"

namespace {

MF_RECORDED_PLAYS_TEST(LocoJournal, loco_z47, "mines_hit", "lost_record", "won_record");

}  // namespace
