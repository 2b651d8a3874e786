#pragma once
// The main menu's showroom in motion: a turntable under the car screen's
// models that turns by itself (CarRotate) and by a drag on the view
// (CharacterRotation), sticker stripes on every model with a chooser on the
// car screen (Stickers), a showcase car beside the main panel that takes a
// random paint and spins for a while (CarColorChange), and spectators
// dancing at the back of the showroom.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

namespace cs {
class GameObject;
class Scene;
class Transform;
}  // namespace cs

namespace curbside {

class MenuShowcaseBuilder {
 public:
  static void Build(cs::Scene& scene, const std::vector<cs::Ref<cs::GameObject>>& models,
                    cs::GameObject& carScreen);
  // One call for any showroom: `count` dancers on an arc of `radius` metres
  // behind `centre` (the side away from a camera looking along +Z), facing
  // it, in a new group "ShowroomDancers" under `parent` (the scene's root when
  // null; `centre` is in the parent's space). Returns the group.
  static cs::GameObject* AddShowroomCrowd(cs::Scene& scene, glm::vec3 centre, float radius = 8.0f,
                                          int count = 9, cs::Transform* parent = nullptr);
};

}  // namespace curbside
