#pragma once
// Builds articulated figures of box parts for animators to move. Each part
// is an object at its joint (its pivot) in its parent part, carrying a
// MeshRenderer box whose centre is offset from the joint, so a clip that
// turns the part turns it about the joint. A clip names a part by its path
// of names below the figure's root ("Hips/Torso/ArmL").
//
// The parts come as a table, parents before their children, built in table
// order. Lengths are metres of the figure at scale 1; `scale` multiplies
// every joint, box and offset, so one table makes figures of any height.
// The root stands at the figure's origin; it can carry a GroundShadow (limbs
// move every frame: their shadow is then laid flat on the ground the root
// stands on).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cs {

class GameObject;
class Scene;
class Transform;

struct FigurePart {
  std::string name;
  int parent = -1;         // index of an earlier part of the table; -1: the root
  glm::vec3 joint{0.0f};   // the part's pivot in its parent's frame, metres
  glm::vec3 box{0.0f};     // the box's full size, metres
  glm::vec3 offset{0.0f};  // the box's centre from the pivot, metres
  glm::vec4 color{1.0f};   // linear RGBA
  std::string material;    // the box's material name
};

class FigureBuilder {
 public:
  struct Options {
    float scale = 1.0f;
    bool groundShadow = true;
    float shininess = 0.15f;  // of every part's material
  };

  // The figure under `parent` (or at the scene's root when null); a part
  // whose parent index is not an earlier part hangs from the root.
  static GameObject* Build(Scene& scene, const std::string& name,
                           const std::vector<FigurePart>& parts, const Options& options,
                           Transform* parent = nullptr);
};

}  // namespace cs
