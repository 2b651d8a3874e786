#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace cs {

void Collider::OnEnable() {
  PhysicsWorld::Of(engine()).Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

}  // namespace cs
