#pragma once
// Where a car body sits and where its wheels are, in the car's own metres:
// what the body mesh (CarMeshes::Body) is shaped by. Plain value.
#include <glm/glm.hpp>

namespace curbside {

struct CarBodyLayout {
  glm::vec3 size{1.8f, 1.2f, 4.2f};  // metres: width, height, length
  glm::vec3 center{0.0f, 0.35f, 0.0f};
  float frontAxle = 1.3f;  // wheel centres' Z, metres
  float rearAxle = -1.3f;
  float wheelRadius = 0.35f;
  // Y of the wheels' tops at rest; at or under the body's underside there
  // are no wheels (a showroom model's are its own parts): no arches.
  float wheelTop = 0.25f;
  friend bool operator==(const CarBodyLayout&, const CarBodyLayout&) = default;

  // A body of `size` about `center` with no wheels under it.
  static CarBodyLayout WithoutWheels(glm::vec3 size, glm::vec3 center) {
    CarBodyLayout l;
    l.size = size;
    l.center = center;
    l.wheelTop = center.y - size.y * 0.5f - 1.0f;
    return l;
  }
};

}  // namespace curbside
