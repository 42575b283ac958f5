// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis of a replayed play (`--analyse`): every click of the journal with the
// solver's verdict, and each game's 3BV, 3BV/s and efficiency, printed as the replay
// reaches them.
#include <cstdio>

#include "sparkfuse/field.h"

namespace sparkfuse {

void StartAnalysis(std::FILE* out);
bool Analysing();
// The field as the player saw it before this step's input.
void BeforeFieldStep(const TMinesField& f);
// What the step did: its clicks and the games it ended.
void ReportStep(const TMinesField& f, const FieldOutput& out);

}  // namespace sparkfuse
