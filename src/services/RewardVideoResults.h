#pragma once
// The outcome a rewarded video reports to its listeners. The ad manager only
// ever sends Completed; the other two exist for listeners to test against.
#include <string_view>

namespace curbside {

enum class RewardVideoResults { Completed = 0, Skipped = 1, Failed = 2 };

inline std::string_view ToString(RewardVideoResults r) {
  switch (r) {
    case RewardVideoResults::Completed:
      return "Completed";
    case RewardVideoResults::Skipped:
      return "Skipped";
    case RewardVideoResults::Failed:
      return "Failed";
  }
  return "?";
}

}  // namespace curbside
