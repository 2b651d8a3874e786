#pragma once
// The course's own unit meshes, built on the CPU within the unit cube about
// the origin, for a MeshRenderer to scale to its size (MeshKind::Unit): the
// traffic cone, the fir tree and the guide arrow. The parts in the
// material's colour take MeshData::kMaterial paint; the rest have fixed
// colours.
#include "platform/mesh/MeshData.h"

namespace curbside {

class PropMeshes {
 public:
  // A traffic cone on a dark square base, with a white band: base 1 across,
  // height 1 (the band and base in fixed colours).
  static cs::MeshData Cone();
  // A fir tree: a brown trunk and two tiers that take the material colour,
  // their undersides a fixed darker green.
  static cs::MeshData Tree();
  // A flat arrow pointing along +Z (the guide arrow).
  static cs::MeshData Arrow();
};

}  // namespace curbside
