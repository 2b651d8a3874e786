#pragma once
// An orbiting camera (or any object): it turns about `center` around `axis`
// at `rotationSpeed` degrees per second of game time, position and
// orientation together, and is pulled back to `radius` metres from the
// centre at `radiusSpeed` metres per second when the centre moves. When it
// starts it is put on the orbit at once.
//
// An object exactly at the centre has no direction to the centre: it is put
// on the orbit behind its own view (-forward), never at a NaN. A zero axis
// has no orbit: the turn is skipped (logged once). No centre: nothing moves.
//
// Lifetime: a component of its scene.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class CamRotation : public cs::Component {
 public:
  cs::Ref<cs::GameObject> center;
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  glm::vec3 desiredPosition{0.0f};
  float radius = 2.0f;          // metres
  float radiusSpeed = 0.5f;     // metres per second
  float rotationSpeed = 80.0f;  // degrees per second

  void Start() override;
  void Update() override;

 private:
  // The point on the orbit nearest to where the object stands.
  glm::vec3 OrbitPoint() const;
  bool warned_ = false;
};

}  // namespace curbside
