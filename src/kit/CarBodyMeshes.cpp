/*
 * Keeps one body mesh per exactly equal layout through weak pointers, so the cache itself never
 * keeps a mesh alive.
 */
#include "kit/CarBodyMeshes.h"

#include <algorithm>

#include "kit/CarMeshes.h"
#include "platform/engine/Engine.h"
#include "platform/mesh/MeshData.h"

namespace curbside {

CarBodyMeshes& CarBodyMeshes::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<CarBodyMeshes>();
}

std::shared_ptr<const cs::MeshData> CarBodyMeshes::Get(const CarBodyLayout& layout) {
  for (const auto& [l, kept] : bodies_)
    if (l == layout)
      if (auto mesh = kept.lock()) return mesh;
  // A dead entry for this same layout goes too, so the new one does not duplicate it.
  std::erase_if(bodies_, [](const auto& b) { return b.second.expired(); });
  cs::MeshData data = CarMeshes::Body(layout);
  for (auto& v : data.vertices) v.position -= layout.center;
  auto mesh = std::make_shared<const cs::MeshData>(std::move(data));
  bodies_.emplace_back(layout, mesh);
  return mesh;
}

bool CarBodyMeshes::Holds(const std::shared_ptr<const cs::MeshData>& mesh) const {
  // A dead entry locks to null, which would otherwise match a null mesh.
  if (!mesh) return false;
  return std::any_of(bodies_.begin(), bodies_.end(),
                     [&](const auto& body) { return body.second.lock() == mesh; });
}

}  // namespace curbside
