#pragma once
// The game's low-poly people for crowds and cut-scenes, built by the
// engine's FigureBuilder from box parts: hips, torso, head with hair, arms
// with hands, legs with shoes. Each limb hangs from a pivot object at its
// joint, so clips turn it about the shoulder or the hip.
//
// The paths of the body parts below the figure's root (what the humanoid
// clips of CharacterAnimation name):
//   Hips, Hips/Torso, Hips/Torso/Head, Hips/Torso/ArmL, Hips/Torso/ArmR,
//   Hips/LegL, Hips/LegR
// The root stands on the ground at its origin and faces +Z; a figure is
// about `height` metres tall. The root carries a GroundShadow: with the sun's
// shadows on, the figure's shadow is laid flat on that ground.
#include <string>

#include <glm/glm.hpp>

namespace cs {
class GameObject;
class Scene;
class Transform;
}  // namespace cs

namespace curbside {

struct FigureLook {
  glm::vec4 shirt{0.85f, 0.2f, 0.2f, 1.0f};
  glm::vec4 trousers{0.15f, 0.18f, 0.3f, 1.0f};
  glm::vec4 skin{0.93f, 0.76f, 0.62f, 1.0f};
  glm::vec4 hair{0.22f, 0.14f, 0.08f, 1.0f};
  glm::vec4 shoes{0.1f, 0.1f, 0.1f, 1.0f};
  float height = 1.75f;  // metres
};

class FigureFactory {
 public:
  static constexpr int kLookCount = 8;

  // The figure under `parent` (or at the scene's root when null).
  static cs::GameObject* Build(cs::Scene& scene, const std::string& name, const FigureLook& look,
                               cs::Transform* parent = nullptr);
  // One of kLookCount ready-made looks (shirts, skins, hair), by index
  // (wrapped), so a crowd need not pick colours.
  static FigureLook Look(int index);
};

}  // namespace curbside
