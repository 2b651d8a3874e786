#pragma once
// Props the menus' showcases and the intro share: a car shape with four
// wheels (no physics), a box with a plain look, and the crowd: spectators
// that dance (DanceController on the humanoid controller with the dance
// states hooked) standing round a point.
#include <string>

#include <glm/glm.hpp>

namespace cs {
class GameObject;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace cs

namespace curbside {

class ShowcaseParts {
 public:
  // A box of `size` centred at `at` (local to `parent`) with a plain look.
  static cs::MeshRenderer* Block(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                                 glm::vec3 at, glm::vec3 size, glm::vec4 color,
                                 bool emissive = false);
  // A car body with four wheels, standing on the ground at its origin,
  // facing +Z. Returns the car's root; its body renderer is the root's.
  static cs::GameObject* Car(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                             glm::vec3 size, glm::vec4 paint);
  // One dancing spectator: a figure of look `look` whose picks of cheering
  // and rallying come from its DanceController.
  static cs::GameObject* Dancer(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                                int look);
  // `count` dancers on an arc of `radius` metres round `centre` (local to
  // `parent`), from `fromDegrees` to `toDegrees` (0 = +Z, clockwise seen
  // from above), each facing the centre. Returns the group's root.
  static cs::GameObject* Crowd(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                               glm::vec3 centre, float radius, int count, float fromDegrees = 0.0f,
                               float toDegrees = 360.0f);
  // Spectator stands on both sides of a finish: `centre` is the middle of
  // the finish line on the road (local to `parent`), `yaw` the direction of
  // travel, `halfWidth` half the road's width there. Each stand is a
  // platform from the ground at `groundY` up to the road's level, so the
  // dancers on it never float over a drop; they face the road.
  static void FinishStands(cs::Scene& scene, cs::Transform* parent, const std::string& name,
                           glm::vec3 centre, float yaw, float halfWidth, float groundY);
};

}  // namespace curbside
