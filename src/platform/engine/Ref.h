#pragma once
// Weak handle to an engine object. Tests false once the target is destroyed
// (at the end of the frame in which Destroy was asked), so "if it exists" is
// one test and nothing dangles.
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace cs {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle converts implicitly
  Ref(T* target) {        // NOLINT: handles are taken from raw pointers freely
    if (target) {
      ptr_ = target;
      alive_ = static_cast<const Object*>(target)->AliveToken();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return (ptr_ && alive_ && *alive_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace cs
