#pragma once
// The change stamps of an engine's Transforms (see Transform::movedStamp):
// one counter that only grows, and the stamp of the latest change of a
// watched Transform. Owned by the engine and outliving its objects, so the
// stamps of two engines never mix.
#include <cstdint>

namespace cs {

struct TransformStamps {
  std::uint64_t counter = 0;
  std::uint64_t watched = 0;
};

}  // namespace cs
