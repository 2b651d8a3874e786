#pragma once
// Registers every scene of the build with the engine, with its build index.
namespace cs {
class Engine;
}

namespace curbside {

class SceneRegistry {
 public:
  static void RegisterAll(cs::Engine& engine);
  // The scene the build starts in (build index 0).
  static constexpr const char* kFirstScene = "Splash";
};

}  // namespace curbside
