#include "platform/engine/InstanceSlot.h"

#include <atomic>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineSubsystem.h"

namespace cs {
namespace {

// An engine's slots by kind: a subsystem without frame hooks, so it lives
// and goes with the engine.
class InstanceSlotTable final : public EngineSubsystem {
 public:
  std::vector<std::unique_ptr<InstanceSlotBase>> slots;
};

}  // namespace

InstanceSlotBase& InstanceSlotBase::Find(Engine& engine, std::size_t kind,
                                         std::unique_ptr<InstanceSlotBase> (*make)()) {
  auto& slots = engine.GetOrAddSubsystem<InstanceSlotTable>().slots;
  if (kind >= slots.size()) slots.resize(kind + 1);
  if (!slots[kind]) slots[kind] = make();
  return *slots[kind];
}

std::size_t InstanceSlotBase::NextKind() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace cs
