/*
 * Two lookups: a binary search that works only while `recommended` is sorted ascending, and a
 * case-sensitive scan of the names.
 */
#include "gameplay/data/RosterData.h"

#include <algorithm>

namespace curbside {

bool RosterData::Car::IsRecommendedFor(int level) const {
  return std::binary_search(recommended.begin(), recommended.end(), level);
}

int RosterData::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace curbside
