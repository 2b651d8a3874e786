#pragma once
// Lends a course's ground look to the scene's one ground while the course is
// active: the level's root carries it, so OnEnable (the game manager
// activating the level) paints the ground and OnDisable gives the old look
// back.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/mesh/Material.h"

namespace cs {
class MeshRenderer;
}

namespace curbside {

class LevelTheme : public cs::Component {
 public:
  cs::Material groundLook;
  cs::Ref<cs::MeshRenderer> ground;  // the shared ground's renderer; none: nothing to paint

  void OnEnable() override;
  void OnDisable() override;

 private:
  cs::Material previous_;
  bool lent_ = false;
};

}  // namespace curbside
