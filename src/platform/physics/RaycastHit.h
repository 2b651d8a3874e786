#pragma once
// What a physics ray query hit. Positions in world metres; the pointers are
// valid until the end of the frame in which the query ran (keep a Ref to hold
// on to a collider for longer).
#include <glm/glm.hpp>

namespace cs {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing away from the surface hit
  float distance = 0.0f;               // metres from the ray's origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body; null for static geometry
};

}  // namespace cs
