#pragma once
// A template ("prefab"): a named builder that fills a fresh object tree each
// time it is instantiated. The builder sets the root's and children's local
// layout and component fields; Awake runs after the builder returns.
#include <functional>
#include <string>

namespace cs {

class GameObject;

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace cs
