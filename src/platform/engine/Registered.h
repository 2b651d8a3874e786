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
#include "platform/engine/Engine.h"

namespace cs {

template <typename T, typename Base = Component>
class Registered : public Base {
 protected:
  void JoinRegistries() override {
    Base::JoinRegistries();
    this->engine().template registry<T>().Join(*this);
  }
  void LeaveRegistries() override {
    this->engine().template registry<T>().Leave(*this);
    Base::LeaveRegistries();
  }
};

}  // namespace cs
