// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {

std::int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  using Limits = std::numeric_limits<std::int32_t>;
  // nearbyint rounds in the current mode, which nothing in the programs changes from
  // the default: to nearest, halves to even.
  const double r = std::nearbyint(value);
  return static_cast<std::int32_t>(
      std::clamp(r, static_cast<double>(Limits::min()), static_cast<double>(Limits::max())));
}

}  // namespace common
