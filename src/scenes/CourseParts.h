#pragma once
// The pieces both course builders make: the looks of the courses (colours
// and painted patterns: the road's lane marks and kerbs, the kerb stones'
// stripes...), placed children, and boxes with a collider and a look.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "gameplay/data/LevelData.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/MeshRenderer.h"

namespace cs {
class GameObject;
}

namespace curbside {

class RoadStrip;

class CourseParts {
 public:
  // The paint of lines and light stripes, and the red of kerbs.
  static constexpr glm::vec3 kWhite{0.93f, 0.93f, 0.92f};
  static constexpr glm::vec3 kKerbRed{0.82f, 0.13f, 0.11f};

  static cs::Material Look(const char* name, glm::vec3 rgb, float shininess = 0.1f,
                           bool emissive = false);
  // `look` with a pattern painted over it (period in metres).
  static cs::Material Painted(cs::Material look, cs::SurfacePattern pattern, float period,
                              glm::vec3 patternColor = kWhite);

  // The looks every course shares.
  static const cs::Material& Road();
  static const cs::Material& Ramp();
  static const cs::Material& Wall();
  static const cs::Material& Kerb();
  static const cs::Material& CheckpointGate();
  static const cs::Material& FuelCan();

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
                                   const cs::Material* look, cs::MeshKind mesh = cs::MeshKind::Box);
  // A child drawing `strip` in the road's look (no collider: its roads keep
  // theirs), from `mesh` when given (the strip's mesh, shared by every copy
  // of a template), else from a mesh of its own.
  static cs::GameObject* Strip(cs::GameObject& parent, const std::string& name,
                               const RoadStrip& strip,
                               std::shared_ptr<const cs::MeshData> mesh = nullptr);
};

}  // namespace curbside
