#pragma once
// A service that plugs into the engine's frame: physics, audio, input, ads.
// The engine owns its subsystems and calls them in the order they were added.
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
};

}  // namespace cs
