#pragma once
// The shapes that tell the roster's car classes apart, added as child
// objects with mesh renderers on a car (in play) or a showroom model: the
// hatch's square tail, the sedan's chrome trim, the pickup's open bed, the
// coupe's lip spoiler, the rally car's wing and roof lamps, the open-wheel F1
// car (its closed body mesh switched off for a tub, pods, nose, wings and
// driver), the runner's roof bar. The class comes from the car's name in the roster; an unknown
// name keeps the plain body. The showroom models, which have no vehicle for the renderer to put
// wheels on, get four wheels of their own.
#include "gameplay/data/RosterData.h"

namespace cs {
class GameObject;
}

namespace curbside {

class CarLook {
 public:
  // `bodyOffset`: the local centre of the car's body mesh (metres).
  static void AddParts(cs::GameObject& car, const RosterData::Car& data, glm::vec3 bodyOffset);
  static void AddWheels(cs::GameObject& model, const RosterData::Car& data, glm::vec3 bodyOffset);
};

}  // namespace curbside
