#pragma once
// Declares a component kind whose live members the engine keeps in a
// registry (see ComponentRegistry):
//
//   class MeshRenderer : public Registered<MeshRenderer> { ... };
//   class Image : public Registered<Image, Graphic> { ... };  // both kinds
//
// Base is the class to derive from (Component or a subclass of it); a kind
// derived from a registered base joins the base's registry as well.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace cs {

template <typename T, typename Base = Component>
class Registered : public Base {
 protected:
  void JoinRegistries() override {
    Base::JoinRegistries();
    Registry().Join(*this);
  }
  void LeaveRegistries() override {
    Registry().Leave(*this);
    Base::LeaveRegistries();
  }

 private:
  ComponentRegistry<T>& Registry() const {
    return static_cast<ComponentRegistry<T>&>(
        this->RegistryOfKind(ComponentRegistry<T>::Kind(), &ComponentRegistry<T>::Make));
  }
};

}  // namespace cs
