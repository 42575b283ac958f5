// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games' Random(n): one small portable generator per program, so a fixed seed
// gives the same game on every machine and standard library.
#include <cstdint>
#include <optional>

namespace common {

// PCG32 (O'Neill): 64-bit state, 32-bit output.
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t Next();
  // 0 <= result < n; 0 when n <= 0. Unbiased (rejection of the short tail).
  int Below(int n);
  // 0 <= result < 1.
  double Unit();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

// The program's generator.
Rng& ProgramRng();
// Random(n): 0 <= result < n, from the program's generator.
int Random(int n);
// A seed for a game in play, from the clock; while a journal is recorded or replayed,
// the journal's sequence of seeds instead (the first call gives the journal's seed).
std::uint64_t ClockSeed();
// Makes ClockSeed() follow the sequence of `seed` (nullopt: the clock again).
void UseSeedSequence(std::optional<std::uint64_t> seed);
// Seeds the program's generator from ClockSeed() (play) ...
void Randomize();
// ... or from a fixed value (tests).
void RandSeed(std::uint64_t seed);

}  // namespace common
