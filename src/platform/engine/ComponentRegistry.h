#pragma once
// The live components of kind T (active in the hierarchy and enabled), which
// the engine keeps for the subsystems that draw, hit-test or step them: a
// component of a kind declared with Registered<T> joins just before its
// OnEnable and leaves just after its OnDisable, which deactivation and
// destruction deliver too. So a renderer walks what it draws instead of
// scanning every object each frame, and a module below the renderer (the
// mesh renderer's) needs to know nothing of it.
//
// Got from the engine and walked with range-for:
//
//   for (MeshRenderer* r : engine.registry<MeshRenderer>().live()) ...
//
// Order and walks: see ComponentList. Code a walk runs may enable, disable,
// create or destroy components; a component that left is skipped at once,
// one that joined shows in the next walk.
#include <memory>

#include "platform/engine/ComponentList.h"

namespace cs {

template <typename T>
class ComponentRegistry final : public ComponentList {
 public:
  // The kind's slot in the engine's table of registries.
  static std::size_t Kind() {
    static const std::size_t kind = NextKind();
    return kind;
  }

  // The engine makes the registry of a kind with this on first use.
  static std::unique_ptr<ComponentList> Make() { return std::make_unique<ComponentRegistry>(); }

  Range<T> live() { return Range<T>(*this); }

  // The oldest live member, or null.
  T* First() {
    for (T* t : live()) return t;
    return nullptr;
  }
};

}  // namespace cs
