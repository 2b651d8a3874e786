#pragma once
// Marks an object whose shapes, its own and those of everything below it,
// move every frame (a dancing or walking figure's limbs): with the sun's
// shadows on they are flattened along the sun onto the ground plane through
// this object's origin, across its up axis, instead of being drawn into the
// shadow map, which would then be drawn again every frame. The object must
// stand on the ground at its origin; the flattened shadow ends where that
// plane does not (a platform's edge) as it would on a wider floor.
//
// The shapes still receive the map's shadows. Without the sun's shadows the
// marker does nothing.
#include "platform/engine/Registered.h"

namespace cs {

class GroundShadow : public Registered<GroundShadow> {};

}  // namespace cs
