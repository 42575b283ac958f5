// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounding to a whole number as the games' runtimes round: to the nearest, a half to
// the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2).
#include <cstdint>

namespace common {

// A value that is not a number gives 0; one beyond the 32-bit range gives the nearer
// end of it, so no caller ever converts an out-of-range double to an integer.
std::int32_t RoundHalfEven(double value);

}  // namespace common
