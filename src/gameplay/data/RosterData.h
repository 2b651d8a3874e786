#pragma once
// The drivable cars as read from assets/cars/roster.txt, in file order: the
// index is the car number stored under "SelectedVehicle_" (car 0 is the
// endless-mode car). Plain data, produced whole by RosterDataLoader.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace curbside {

struct RosterData {
  struct Car {
    std::string name;
    bool endless = false;              // the endless-mode car (car 0, and only it)
    float fuelRange = 0.0f;            // tank, fuel units; the game burns 0.4 a frame of throttle
    float engineForce = 0.0f;          // newtons
    float topSpeed = 0.0f;             // km/h
    float mass = 0.0f;                 // kg
    float grip = 0.0f;                 // wheel friction slip, about 1..3
    float steerAngle = 0.0f;           // degrees at full lock
    int price = 0;                     // cash; 0 = owned from the start
    glm::vec3 body{1.0f};              // paint colour, r,g,b in 0..1
    glm::vec3 size{1.8f, 1.2f, 4.2f};  // body width, height, length, metres
    std::vector<int> recommended;      // level numbers this car suits, sorted
    int line = 0;

    bool IsRecommendedFor(int level) const;
  };

  std::string path;
  std::vector<Car> cars;

  // Index of the car called `name`, or -1.
  int IndexOf(std::string_view name) const;
};

}  // namespace curbside
