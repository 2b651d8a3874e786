#pragma once
// The car's own meshes, built on the CPU: the body and cabin shaped by the
// axle layout, and the wheel. Vertices take the body's paint where they are
// painted (MeshData::kMaterial) and fixed colours elsewhere: glass, lamps,
// trim, tyres and rims.
#include "kit/CarBodyLayout.h"
#include "platform/mesh/MeshData.h"

namespace curbside {

class CarMeshes {
 public:
  // The body and cabin in the car's own metres: body, wheel arches over the
  // wheels, glass, lamps and bumpers.
  static cs::MeshData Body(const CarBodyLayout& layout);
  // A wheel of width 1 and diameter 1 along X: tyre, rims and spokes (so
  // its turning shows), all in fixed colours.
  static cs::MeshData Wheel();
};

}  // namespace curbside
