#include "common/random.h"

#include <chrono>

namespace common {

void Rng::Seed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Rng::Next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Rng::Below(int n) {
  if (n <= 0) return 0;
  auto bound = static_cast<std::uint32_t>(n);
  std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    std::uint32_t r = Next();
    if (r >= threshold) return static_cast<int>(r % bound);
  }
}

double Rng::Unit() { return Next() / 4294967296.0; }

Rng& ProgramRng() {
  static Rng rng;
  return rng;
}

int Random(int n) { return ProgramRng().Below(n); }

void Randomize() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  ProgramRng().Seed(static_cast<std::uint64_t>(now));
}

void RandSeed(std::uint64_t seed) { ProgramRng().Seed(seed); }

}  // namespace common
