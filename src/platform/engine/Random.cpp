#include "platform/engine/Random.h"

namespace cs {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t r;
  do {
    r = engine_();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 are reachable.
  constexpr std::uint32_t kSteps = (1u << 24) - 1u;
  const std::uint32_t bits = static_cast<std::uint32_t>(engine_() >> 40);
  const double unit = static_cast<double>(bits) / kSteps;
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace cs
