#pragma once
// Moves a scene object of a menu's showroom to a place of its own on a
// screen taller than wide, where the camera sees less to the sides (the
// main menu's showcase car would otherwise be out of view), and back on a
// wide one. With `portraitWhile` set, the portrait place holds only while
// that object is shown (the main menu's panel: the car screen has its own
// car in the middle). Checks every frame and moves the object only when
// the place changes. Positions are world metres.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class PortraitPlacement : public cs::Component {
 public:
  glm::vec3 landscapePosition{0.0f};
  glm::vec3 portraitPosition{0.0f};
  cs::Ref<cs::GameObject> portraitWhile;

  void Start() override;
  void Update() override;

  bool portrait() const { return portrait_; }

 private:
  bool applied_ = false;
  bool portrait_ = false;
};

}  // namespace curbside
