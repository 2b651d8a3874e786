#pragma once
// A shadow group (see ShadowGroup) standing on the ground at its origin: a
// dancing or walking figure. Its shapes are laid flat along the sun onto
// the plane through this object's origin, across its up axis; the shadow
// ends where that plane does not (a platform's edge) as it would on a wider
// floor.
#include "platform/mesh/ShadowGroup.h"

namespace cs {

class GroundShadow : public Registered<GroundShadow, ShadowGroup> {};

}  // namespace cs
