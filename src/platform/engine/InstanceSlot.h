#pragma once
// The one object of kind T that a game publishes for an engine (a scene's
// manager, a service that survives scene loads): what a static "Instance"
// member would be, kept by the engine instead (in a subsystem without frame
// hooks, made on first use), so two engines never see each other's. An
// empty Ref until an object publishes itself; it empties itself when that
// object is destroyed. Needs no Engine.h:
//
//   cs::Ref<GameManager>& GameManager::instance(cs::Engine& engine) {
//     return cs::InstanceSlot<GameManager>::Of(engine);
//   }
#include <cstddef>
#include <memory>

#include "platform/engine/Ref.h"

namespace cs {

class Engine;

// What every slot is to the engine's table of slots.
class InstanceSlotBase {
 public:
  virtual ~InstanceSlotBase() = default;

 protected:
  // The slot numbered `kind` of `engine`'s table, made with `make` the first
  // time it is asked for.
  static InstanceSlotBase& Find(Engine& engine, std::size_t kind,
                                std::unique_ptr<InstanceSlotBase> (*make)());
  // A number for a kind of slot, the same in every engine.
  static std::size_t NextKind();
};

template <typename T>
class InstanceSlot final : public InstanceSlotBase {
 public:
  static Ref<T>& Of(Engine& engine) {
    static const std::size_t kind = NextKind();
    auto& slot = static_cast<InstanceSlot&>(Find(engine, kind, &Make));
    return slot.published;
  }

  Ref<T> published;

 private:
  static std::unique_ptr<InstanceSlotBase> Make() { return std::make_unique<InstanceSlot>(); }
};

}  // namespace cs
