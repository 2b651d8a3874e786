#pragma once
// The edge of a course's world: a hedge, fence or wall of the level's theme
// standing a short way off the road all round, with a solid collider, so a
// car that leaves the road stops at it within a few metres and never wanders
// off into open ground. Its line is the outline of every drivable piece
// (roads and ramps) grown by the theme's setback: pieces that meet share one
// boundary round the outside of the bends, and nothing runs between roads
// closer than two setbacks. Where the line meets a solid prop of the
// course's own (a building, a container, a parked car) the boundary stops at
// it: the prop closes the gap. Its inner face stands on the line.
//
// Generated scenery keeps off the roads (CourseScenery); this is a class of
// its own so that the looks there and the boundary here can change apart.
#include <vector>

#include <glm/vec2.hpp>

#include "gameplay/data/LevelData.h"

namespace cs {
class GameObject;
}

namespace curbside {

class BoundaryBuilder {
 public:
  // One straight run of the boundary's line, seen from above (x, z),
  // metres; `out` is the unit direction away from the road.
  struct Run {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
    glm::vec2 out{0.0f};
  };
  // The boundary's build for a theme: metres from the road's edge to its
  // inner face, and its thickness and height.
  struct Style {
    float setback = 5.0f;
    float thickness = 1.0f;
    float height = 1.2f;
  };

  BoundaryBuilder() = delete;

  static Style StyleFor(LevelData::Theme theme);
  // The runs of the boundary's line for `data`, `setback` off its roads.
  static std::vector<Run> Outline(const LevelData& data, float setback);
  // Builds the boundary as a child "Boundary" of `root`, one solid box per run.
  static void Build(cs::GameObject& root, const LevelData& data);
};

}  // namespace curbside
