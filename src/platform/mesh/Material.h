#pragma once
// How a surface looks: a name (for tests and logs) and a colour, with a
// little shininess for the lit renderer. Plain value.
#include <string>

#include <glm/glm.hpp>

namespace cs {

struct Material {
  std::string name;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // linear RGBA, 0..1
  float shininess = 0.1f;                   // 0 matte .. 1 glossy
  bool emissive = false;                    // drawn unlit (lamps, markings)

  friend bool operator==(const Material& a, const Material& b) {
    return a.name == b.name && a.color == b.color;
  }
};

}  // namespace cs
