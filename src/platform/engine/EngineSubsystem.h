#pragma once
// A service that plugs into the engine's frame: physics, audio, input, ads.
// The engine owns its subsystems and calls them in the order they were added;
// each frame hook only on the subsystems whose kind defines it.
#include <cstdint>
#include <type_traits>

namespace cs {

class Engine;

class EngineSubsystem {
 public:
  virtual ~EngineSubsystem() = default;
  // Start of every frame, after the clock has advanced.
  virtual void BeginFrame(Engine& /*engine*/) {}
  // Every fixed step, after the components' FixedUpdate (physics steps here).
  virtual void FixedStep(Engine& /*engine*/, float /*dt*/) {}
  // After LateUpdate: where a renderer draws.
  virtual void Render(Engine& /*engine*/) {}
  // End of every frame, after destruction and scene switches.
  virtual void EndFrame(Engine& /*engine*/) {}
  // A scene is about to be torn down for another.
  virtual void SceneUnloading(Engine& /*engine*/) {}

  // The frame hooks a kind defines (overrides, here or in a class between),
  // worked out from the type by Engine::AddSubsystem.
  enum Hook : std::uint8_t {
    kBeginFrameHook = 1,
    kFixedStepHook = 2,
    kRenderHook = 4,
    kEndFrameHook = 8,
    kAllHooks = 15,
  };
  template <typename T>
  static constexpr std::uint8_t HooksOf() {
    std::uint8_t hooks = 0;
    // A hook T cannot name (a redeclaration that is not public) counts.
    if constexpr (requires { &T::BeginFrame; }) {
      if constexpr (!std::is_same_v<decltype(&T::BeginFrame), void (EngineSubsystem::*)(Engine&)>)
        hooks |= kBeginFrameHook;
    } else {
      hooks |= kBeginFrameHook;
    }
    if constexpr (requires { &T::FixedStep; }) {
      if constexpr (!std::is_same_v<decltype(&T::FixedStep),
                                    void (EngineSubsystem::*)(Engine&, float)>)
        hooks |= kFixedStepHook;
    } else {
      hooks |= kFixedStepHook;
    }
    if constexpr (requires { &T::Render; }) {
      if constexpr (!std::is_same_v<decltype(&T::Render), void (EngineSubsystem::*)(Engine&)>)
        hooks |= kRenderHook;
    } else {
      hooks |= kRenderHook;
    }
    if constexpr (requires { &T::EndFrame; }) {
      if constexpr (!std::is_same_v<decltype(&T::EndFrame), void (EngineSubsystem::*)(Engine&)>)
        hooks |= kEndFrameHook;
    } else {
      hooks |= kEndFrameHook;
    }
    return hooks;
  }
};

}  // namespace cs
