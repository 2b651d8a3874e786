#pragma once
// Base of everything the engine can destroy: game objects and components.
// Each object owns a shared "alive" token; weak handles (Ref<T>) hold the token
// and so can tell, without dangling, whether their target still exists.
#include <memory>

namespace cs {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The token that Ref<T> keeps; false once the object is gone.
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }
  // True between the destroy request and the end-of-frame sweep.
  bool IsPendingDestroy() const { return pendingDestroy_; }

 protected:
  friend class Scene;
  friend class GameObject;
  bool pendingDestroy_ = false;

 private:
  std::shared_ptr<bool> alive_;
};

}  // namespace cs
