#pragma once
// A marker that follows the player's car. On an object named "playerPoint"
// it follows the object tagged "Player1" and copies its position every frame
// (not its rotation); on any other object it only keeps a reference to the
// object tagged "cylinder". The target is looked up when the component
// starts and again only once it is lost (destroyed or hidden), not every
// frame.
//
// Lifetime: a component of its scene.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class FollowPlayer : public cs::Component {
 public:
  static constexpr const char* kMarkerName = "playerPoint";
  static constexpr const char* kPlayerTag = "Player1";
  static constexpr const char* kOtherTag = "cylinder";

  cs::Ref<cs::GameObject> target;

  void Start() override;
  void Update() override;

  // How many times the target was looked up (tests).
  int lookups() const { return lookups_; }

 private:
  bool IsMarker() const;
  void FindTarget();
  int lookups_ = 0;
};

}  // namespace curbside
