#pragma once
// The one object of kind T that a game publishes for an engine (a scene's
// manager, a service that survives scene loads): what a static "Instance"
// member would be, kept by the engine instead (a subsystem without frame
// hooks, made on first use), so two engines never see each other's. An
// empty Ref until an object publishes itself; it empties itself when that
// object is destroyed.
//
//   cs::Ref<GameManager>& GameManager::instance(cs::Engine& engine) {
//     return cs::InstanceSlot<GameManager>::Of(engine);
//   }
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"

namespace cs {

template <typename T>
class InstanceSlot final : public EngineSubsystem {
 public:
  static Ref<T>& Of(Engine& engine) {
    if (auto* slot = engine.GetSubsystem<InstanceSlot<T>>()) return slot->published;
    return engine.AddSubsystem(std::make_unique<InstanceSlot<T>>()).published;
  }

  Ref<T> published;
};

}  // namespace cs
