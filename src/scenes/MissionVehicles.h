#pragma once
// The taxi fleet of the mission menu's vehicle screen, in vehicle order:
// their names, sizes, factory paint and shown figures, and the car each
// drives as in play (the roster car of the same class, with the fleet's body
// size and paint). Shared by the mission menu's showroom and the gameplay
// scene, so the vehicle bought is the one driven.
#include <array>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "gameplay/data/RosterData.h"

namespace curbside {

class MissionVehicles {
 public:
  struct Look {
    const char* name;
    const char* lookName;  // the roster car whose class parts and handling it has
    glm::vec3 size;        // body width, height, length, metres
    glm::vec3 paint;
    int speed, handling, fuel;  // shown figures, 0..100
  };
  static constexpr std::array<Look, 6> kAll{{
      {"PICKUP", "Pickup", {2.0f, 1.5f, 4.6f}, {0.85f, 0.2f, 0.18f}, 48, 55, 70},
      {"HATCH", "Hatch", {1.8f, 1.4f, 3.9f}, {0.15f, 0.5f, 0.9f}, 55, 70, 55},
      {"SEDAN", "Sedan", {1.9f, 1.35f, 4.7f}, {0.92f, 0.92f, 0.95f}, 62, 64, 65},
      {"TAXI", "Taxi", {1.9f, 1.45f, 4.6f}, {0.98f, 0.78f, 0.1f}, 66, 60, 72},
      {"VAN", "Van", {2.1f, 2.0f, 5.0f}, {0.3f, 0.62f, 0.35f}, 50, 45, 90},
      {"COUPE", "Coupe", {1.9f, 1.2f, 4.4f}, {0.12f, 0.12f, 0.14f}, 86, 80, 50},
  }};

  // The paint shop's colours, in colour order.
  static constexpr std::array<std::pair<const char*, glm::vec4>, 5> kPaints{{
      {"Crimson", {0.82f, 0.08f, 0.12f, 1.0f}},
      {"Ocean", {0.05f, 0.35f, 0.85f, 1.0f}},
      {"Lime", {0.45f, 0.85f, 0.15f, 1.0f}},
      {"Sunset", {1.0f, 0.5f, 0.05f, 1.0f}},
      {"Violet", {0.55f, 0.2f, 0.8f, 1.0f}},
  }};

  MissionVehicles() = delete;

  // Vehicle `index` (brought into the fleet) as a car to build: the roster
  // car named like its look (else the roster's default car, number 1, else
  // its first), with the fleet's name, size and paint.
  static RosterData::Car CarFor(int index, const RosterData& roster);
};

}  // namespace curbside
