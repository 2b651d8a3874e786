#pragma once
// The seeded random source. The same seed gives the same sequence on every
// machine: the mapping from raw bits to ranges is ours, not the standard
// library's distributions (whose output differs between implementations).
#include <cstdint>
#include <random>

namespace cs {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends possible.
  float Range(float min, float max);
  // Float in [0, 1], both ends possible.
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace cs
