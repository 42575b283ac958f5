// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, shown by its window (set before or after the window opens).
#include <string_view>

namespace core {

// PNG bytes, kept by reference: pass a constant built into the program.
void SetWindowIcon(std::string_view png);

}  // namespace core
