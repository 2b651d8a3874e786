#pragma once
// One level's layout as read from assets/levels/levelNN.txt: what the scene
// builder turns into the Level component, the course's colliders and
// triggers, the props and the autoplay route. Plain data, produced whole by
// LevelDataLoader (a file that fails its checks yields no LevelData at all).
//
// World conventions: metres, Y up, +Z forward, ground at y = 0. A box's `pos`
// is its centre and `size` its full extents (x across, y up, z along). Angles
// are degrees in the engine's Euler convention (cs::Transform): yaw about +Y
// (yaw 90 turns +Z towards +X), pitch about the box's X axis (positive tips
// the +Z end down, so a ramp climbing along its +Z has a negative pitch), roll
// about its Z axis; applied roll, then pitch, then yaw.
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace curbside {

struct LevelData {
  // An oriented box: geometry, triggers and props share it.
  struct Box {
    glm::vec3 pos{0.0f};
    glm::vec3 size{1.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    int line = 0;  // where it was written, for messages

    // (pitch, yaw, roll): what cs::Transform::SetLocalEulerAngles takes.
    glm::vec3 EulerDegrees() const { return {pitch, yaw, roll}; }
    glm::quat Rotation() const;
  };

  // Static colliders. Road and Ramp are the drivable surface that course
  // items must stand on; Wall and Kerb are solid edges.
  enum class ShapeKind { Road, Ramp, Wall, Kerb };
  struct Shape : Box {
    ShapeKind kind = ShapeKind::Road;
  };

  // A position and heading. The start puts the car's origin at `pos`, facing
  // `yaw`.
  struct Marker {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    int line = 0;
  };

  // A bare point, such as a guide-arrow target.
  struct Point {
    glm::vec3 pos{0.0f};
    int line = 0;
  };

  // A parking bay: `yaw` is the direction of travel into the bay (from its
  // open end to its far end). `reverse`: the car must back in, so it rests
  // facing yaw + 180.
  struct Bay : Box {
    bool reverse = false;
  };

  // A swinging gate across the road (decorative, opens for "Player").
  struct Gate {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    float width = 1.0f;
    int line = 0;
  };

  // One point of the autoplay route. `speedKmh` is the target speed on
  // arrival (0 = stop here); `reverse` drives towards this point backwards.
  struct Waypoint {
    glm::vec3 pos{0.0f};
    float speedKmh = 0.0f;
    bool reverse = false;
    int line = 0;
  };

  // The look of a course: its ground, sky and the scenery the builder
  // places along the roads. Countryside: grass and firs; Town: pavement and
  // buildings; CarPark: tarmac, lamps and parked cars; Docks: concrete,
  // containers and cranes; Night: grass and firs under a dark sky, lit by
  // lamps.
  enum class Theme { Countryside, Town, CarPark, Docks, Night };
  // A piece of the course's own scenery, beside the road. Buildings,
  // containers, cranes and parked cars are solid; lamps, fences and trees
  // are looks only.
  enum class PropKind { Building, Container, Crane, Lamp, Fence, Tree, ParkedCar };
  struct Prop : Box {
    PropKind kind = PropKind::Building;
  };

  // Default trigger size of a fuel can, metres.
  static constexpr glm::vec3 kFuelCanSize{2.0f, 2.0f, 2.0f};

  std::string path;  // the file it came from
  int line = 0;      // of its 'level' record, for whole-level messages
  int number = 0;    // 1-based level number
  std::string name;
  float time = 0.0f;  // time budget, seconds
  int reward = 0;     // cash credited on completion

  Theme theme = Theme::Countryside;
  int themeLine = 0;  // of its 'theme' record, 0 when the level has none

  Marker start;  // Level.vehiclePos
  Marker end;    // Level.endingPos (yaw unused): the progress bar measures the way here

  std::vector<Shape> geometry;
  std::vector<Box> checkpoints;  // "CheckPoint" triggers; pos is also the respawn marker
  std::vector<Box> fuelCans;     // "FuelCan" triggers
  std::vector<Box> hurdles;      // "Hurdles" triggers
  std::optional<Box> finish;     // "FinalDestination" trigger
  std::optional<Bay> bay;        // at least one of finish and bay is set
  std::vector<Gate> gates;
  std::vector<Point> arrowRoute;   // "GreenPointer" targets of the guide arrow, in order
  std::vector<Box> traffic;        // decorative traffic triggers
  std::vector<Waypoint> autoplay;  // the built-in driver's route, in order
  std::vector<Prop> props;         // the course's own scenery
};

}  // namespace curbside
