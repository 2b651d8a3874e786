#pragma once
// The look of the world around the meshes: the sky's colours, the sun and the
// distance fog. The renderer draws with the first live one of its registry
// (active and enabled), or with these defaults when there is none (a course puts one on
// its root, so it comes and goes with the course). Headless runs keep the
// data only.
#include <glm/glm.hpp>

#include "platform/engine/Registered.h"

namespace cs {

class WorldLook : public Registered<WorldLook> {
 public:
  glm::vec3 skyZenith{0.30f, 0.52f, 0.86f};
  glm::vec3 skyHorizon{0.74f, 0.84f, 0.94f};     // also the fog's colour
  glm::vec3 sunDirection{0.45f, 0.75f, -0.35f};  // towards the sun
  glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
  float fogDensity = 0.0042f;  // 1/m, squared-exponential fog
};

}  // namespace cs
