// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/random.h"

#include <chrono>

namespace common {

// Runs one generator shared by the whole program and supplies its seeds. Randomize seeds it from
// ClockSeed, which reads the clock unless UseSeedSequence has set a fixed start, and Random draws
// from it through Below. The increment is forced odd because the generator's full period depends
// on it.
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
  // This is 2^32 mod bound; rejecting draws below it makes all remainders equally likely. For n =
  // 6 it is 4, leaving 4294967292 values, a multiple of 6.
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

namespace {
struct SeedSequence {
  std::optional<std::uint64_t> seed;
  std::uint64_t drawn = 0;
};
SeedSequence& Sequence() {
  static SeedSequence sequence;
  return sequence;
}
}  // namespace

std::uint64_t ClockSeed() {
  auto& q = Sequence();
  if (!q.seed) {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now);
  }
  // The first call returns the seed unchanged; the second mixes with `drawn` already at 2.
  if (q.drawn++ == 0) return *q.seed;
  // Later seeds of the run (a new game's field) from splitmix64 over the call count.
  std::uint64_t z = *q.seed + q.drawn * 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void UseSeedSequence(std::optional<std::uint64_t> seed) {
  // Zeroing the count makes the same seed replay the same series.
  Sequence() = {seed, 0};
}

void Randomize() { ProgramRng().Seed(ClockSeed()); }

void RandSeed(std::uint64_t seed) { ProgramRng().Seed(seed); }

}  // namespace common
