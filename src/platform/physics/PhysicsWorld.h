#pragma once
// The engine's physics: one Bullet world per engine, stepped by the engine at
// the fixed step on scaled time (none at time scale 0, so physics stands
// still while the game is paused). Gravity is -9.81 m/s^2 on Y.
//
// Each fixed step, in order:
//   1. the colliders that told of a change (their setters do), the parts of
//      bodies and, once a Transform of scenery moved, the scenery take their
//      shapes and poses; kinematic bodies take their pose from their
//      Transforms; a dynamic body whose Transform was moved by game code
//      since the last step is teleported there; bodies whose settings were
//      set take them; vehicles take their inputs
//   2. one Bullet step of exactly `dt` seconds
//   3. dynamic bodies write their pose to their Transforms; vehicles place
//      their wheel objects
//   4. trigger overlaps are tested exactly at the new poses (per collider:
//      each wheel of a car counts on its own) and the reports collected;
//      then they are delivered: enter on the first step of an overlap, stay
//      on every later step, exit on the first step without it. Each report
//      goes to the components of the trigger's object, of the other
//      collider's object and of that collider's Rigidbody object when it is
//      another one (the car's root), each with the collider on the far side
//
// A pair reports only when at least one side is a trigger and at least one
// side has a Rigidbody (kinematic included), never two colliders of the same
// body. Reports reach active, enabled components only. A report made stale
// by an earlier one of the same step (its collider switched off or
// destroyed) is dropped. A collider that leaves the world while overlapping
// owes an exit for every enter it delivered: switched off, at the next step;
// destroyed, during the end-of-frame sweep while it still exists. Leaving a
// scene drops its overlaps silently.
//
// Structure changes (colliders or bodies enabled, disabled, resized) are
// noted at once and applied before the next step or query. Fields are not
// polled: the components' setters tell the world, and a step looks at the
// colliders that told it, at the parts of bodies (which move with them), and
// at all scenery only in a step after a watched Transform of it changed.
// Deterministic for a given sequence of steps: everything is processed in
// registration order.
//
// Bullet stays inside the .cpp files of the platform layer; this header
// shows glm types only.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/physics/RaycastHit.h"

namespace cs {

class Collider;
class Engine;
class Rigidbody;
class VehicleController;

class PhysicsWorld final : public EngineSubsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, created and added on first use.
  static PhysicsWorld& Of(Engine& engine);

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 metresPerSecond2);

  // Closest solid collider along the ray (triggers and wheel sensors are not
  // hit). `direction` need not be unit; `ignore` skips one body (the car's
  // own). Sees poses as of the last step, plus colliders added since.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               const Rigidbody* ignore = nullptr);

  // Debug figures.
  int bodyCount() const;      // Rigidbodies in the world
  int colliderCount() const;  // colliders in the world, triggers included
  int triggerCount() const;
  int overlapCount() const;  // trigger overlaps held now
  std::int64_t stepCount() const;

  // Engine hooks.
  void FixedStep(Engine& engine, float dt) override;
  void SceneUnloading(Engine& engine) override;

  // One Bullet step alone: no Transform sync, no vehicles' inputs, no trigger
  // reports. For measuring what the engine adds around Bullet.
  void StepSimulationOnly(float dt);

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class VehicleController;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // A collider in the world changed a field the world mirrors.
  void NoteChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(VehicleController& vehicle);
  void Unregister(VehicleController& vehicle);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cs
