#pragma once
// How the renderer draws a vehicle on this object whose wheels it poses
// from the vehicle's own state (turning, steering and compressed as the
// vehicle reports): the wheels' mesh, a unit wheel with its axle along X
// that the renderer scales to the vehicle's wheel size, and their material.
// The object is a shadow group (see ShadowGroup): its shapes and the wheels
// are laid flat onto the ground under the vehicle's wheels. Without a
// VehicleLook a vehicle's wheels are not drawn. Headless runs keep the data
// only.
#include <memory>

#include "platform/mesh/Material.h"
#include "platform/mesh/MeshData.h"
#include "platform/mesh/ShadowGroup.h"

namespace cs {

class VehicleLook : public Registered<VehicleLook, ShadowGroup> {
 public:
  std::shared_ptr<const MeshData> wheelMesh;
  Material wheelMaterial;
};

}  // namespace cs
