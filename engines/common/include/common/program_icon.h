// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own icon, a PNG built into each program by its runtime rule (the same
// picture as its menu entry's icon), for its window to show.
#include <string_view>

namespace common {

std::string_view ProgramIcon();

}  // namespace common
