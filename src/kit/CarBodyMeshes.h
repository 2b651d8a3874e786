#pragma once
// The car bodies an engine's renderers show, one mesh per layout: every car
// of a roster and every showroom model asks for its body when it is built,
// and the renderers showing one layout share its mesh (and so one upload).
// Owned by the engine (a subsystem without frame hooks, made on first use);
// a body lives as long as a renderer holds it, and its entry is dropped
// when the next body is made.
#include <memory>
#include <utility>
#include <vector>

#include "kit/CarBodyLayout.h"
#include "platform/engine/EngineSubsystem.h"

namespace cs {
class Engine;
struct MeshData;
}  // namespace cs

namespace curbside {

class CarBodyMeshes final : public cs::EngineSubsystem {
 public:
  static CarBodyMeshes& Of(cs::Engine& engine);

  // The body of `layout` about its centre (CarMeshes::Body moved by
  // -layout.center), made now unless one is still shown.
  std::shared_ptr<const cs::MeshData> Get(const CarBodyLayout& layout);
  // Whether `mesh` is one of the bodies made here.
  bool Holds(const std::shared_ptr<const cs::MeshData>& mesh) const;

 private:
  std::vector<std::pair<CarBodyLayout, std::weak_ptr<const cs::MeshData>>> bodies_;
};

}  // namespace curbside
