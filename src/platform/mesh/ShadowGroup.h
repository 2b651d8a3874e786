#pragma once
// Marks an object whose shapes, its own and those of everything below it,
// move with it every frame (a figure's limbs, a vehicle's body and parts):
// with the sun's shadows on they are laid flat along the sun onto the
// group's ground instead of being drawn into the shadow map, which then
// stays as it is while only they move. Which ground is the kind's:
// GroundShadow's origin, or the ground under a vehicle's wheels
// (VehicleLook). The shapes still receive the map's shadows; without the
// sun's shadows a group does nothing.
//
// A shape (MeshRenderer) finds its group, the nearest one on its object or
// above, once: when it registers with the RenderServer and again when it
// or a parent is moved to another parent. A group that comes or goes tells
// the registered shapes below it to look again.
#include "platform/engine/Registered.h"

namespace cs {

class GameObject;

class ShadowGroup : public Registered<ShadowGroup> {
 public:
  // The nearest live group on `object` or above it, or null.
  static const ShadowGroup* Above(const GameObject& object);

 protected:
  void JoinRegistries() override;
  void LeaveRegistries() override;

 private:
  // Tells the shapes registered below this object to find their group again.
  void RegroupBelow();
};

}  // namespace cs
