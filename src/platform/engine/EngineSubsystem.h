#pragma once
// A service that plugs into the engine's frame: physics, audio, input, ads.
// The engine owns its subsystems and calls them in the order they were added;
// each frame hook only on the subsystems whose kind defines it.
#include <cstdint>

#include "platform/engine/OverridesHook.h"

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
  // The app goes to the background (true) or comes back (false); see
  // Engine::BeginBackground. Where a subsystem keeps what must survive the
  // app being killed, or lets go of what the platform takes away.
  virtual void ApplicationPause(Engine& /*engine*/, bool /*paused*/) {}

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
    using Frame = void (EngineSubsystem::*)(Engine&);
    std::uint8_t hooks = 0;
    if (CS_OVERRIDES_HOOK(T, BeginFrame, Frame)) hooks |= kBeginFrameHook;
    if (CS_OVERRIDES_HOOK(T, FixedStep, void(EngineSubsystem::*)(Engine&, float)))
      hooks |= kFixedStepHook;
    if (CS_OVERRIDES_HOOK(T, Render, Frame)) hooks |= kRenderHook;
    if (CS_OVERRIDES_HOOK(T, EndFrame, Frame)) hooks |= kEndFrameHook;
    return hooks;
  }
};

}  // namespace cs
