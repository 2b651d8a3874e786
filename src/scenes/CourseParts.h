#pragma once
// The pieces both course builders make: the look of each kind of level
// geometry (from the game's named looks, SurfaceLooks), placed children,
// boxes with a collider and a look, and the strips that draw bent roads.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "gameplay/data/LevelData.h"
#include "kit/Shapes.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshData.h"

namespace cs {
class GameObject;
}

namespace curbside {

class RoadStrip;

class CourseParts {
 public:
  // The look and the object name of a piece of static geometry.
  static const cs::Material& ShapeLook(LevelData::ShapeKind kind);
  static const char* ShapeName(LevelData::ShapeKind kind);

  // A child of `parent` at a local position and Euler angles (degrees).
  static cs::GameObject* Placed(cs::GameObject& parent, const std::string& name, glm::vec3 pos,
                                glm::vec3 euler);
  // A child box with a collider (solid or trigger) and, when `look` is
  // given, a renderer of the same size.
  static cs::GameObject* BoxObject(cs::GameObject& parent, const std::string& name,
                                   const LevelData::Box& box, const char* tag, bool trigger,
                                   const cs::Material* look, Shape shape = Shape::Box);
  // A child drawing `strip` in the road's look (no collider: its roads keep
  // theirs), from `mesh` when given (the strip's mesh, shared by every copy
  // of a template), else from a mesh of its own. It lies on its roads and
  // casts no shadow.
  static cs::GameObject* Strip(cs::GameObject& parent, const std::string& name,
                               const RoadStrip& strip,
                               std::shared_ptr<const cs::MeshData> mesh = nullptr);
  // Turns the shadow off for every shape under `course` that is a thin, wide
  // slab lying on the ground (its underside within a metre of the ground's
  // top at y = -0.5, in world metres: a road, a verge, a kerb, a low
  // board): its shadow would be a sliver at its edge. Raised slabs (a
  // bridge deck) keep theirs. For a course that stands where it was built.
  static void NoShadowsFromSlabsOnTheGround(cs::GameObject& course);
};

}  // namespace curbside
