/*
 * Turns a fleet index into a car to build by laying the fleet's name, size and paint over a copied
 * roster car.
 */
#include "scenes/MissionVehicles.h"

#include <algorithm>

namespace curbside {

RosterData::Car MissionVehicles::CarFor(int index, const RosterData& roster) {
  // The clamp keeps the lookup inside the six looks: -1 gives 0 and 9 gives 5.
  const Look& look = kAll[static_cast<std::size_t>(std::clamp(index, 0, int{kAll.size()} - 1))];
  RosterData::Car car;
  const auto same = std::find_if(roster.cars.begin(), roster.cars.end(),
                                 [&](const RosterData::Car& c) { return c.name == look.lookName; });
  if (same != roster.cars.end())
    car = *same;
  else if (roster.cars.size() > 1)
    car = roster.cars[1];
  else if (!roster.cars.empty())
    car = roster.cars[0];
  car.name = look.lookName;
  car.size = look.size;
  car.body = look.paint;
  return car;
}

}  // namespace curbside
