#pragma once
// The scene side of the renderer, as a server: the instances it draws, one
// per active and enabled MeshRenderer, kept by the shapes themselves. A
// shape registers when it becomes active and enabled, leaves when it stops
// being so, and tells the server of every change of its mesh, size,
// material or shadow flag (MeshRenderer's setters); the server keeps each
// instance's world pose from its Transform's change stamps and the shadow
// group it moves with. So a frame reads this list and nothing else: no
// walk of the scene tree, no search for components.
//
// Between game steps. A loop that draws at another rate than it steps (a
// 144 Hz display over the game's 60 Hz) calls EndStep after every step and
// Blend before every drawn frame: each instance then keeps the poses of the
// last two steps and `world` is drawn between them, `alpha` of the way from
// the older to the newer; the camera's pose likewise (ViewPose). A loop
// that never calls EndStep draws the poses as they are.
//
// An engine subsystem without frame hooks, made by the renderer that draws
// it (Of); a headless run without one keeps no instances. GL-free.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"

namespace cs {

class Engine;
class GameObject;
class MeshRenderer;
class ShadowGroup;
class Transform;
struct TransformStamps;

class RenderServer : public EngineSubsystem {
 public:
  // The engine's server, made on first use with every shape live then.
  static RenderServer& Of(Engine& engine);
  // The engine's server, or null while none was made.
  static RenderServer* Find(Engine& engine);

  explicit RenderServer(Engine& engine);

  struct Instance {
    MeshRenderer* renderer = nullptr;
    std::uint64_t serial = 0;  // the renderer's creation serial: the list's order
    // A small number, unique among the live instances and reused after
    // one leaves, for a drawing backend's tables (below idLimit()).
    std::uint32_t id = 0;
    // Numbers from one server-wide count, so none repeats: `version` is
    // new at registration and at every change the renderer was told of
    // (mesh, size, offset, material, shadow flag), `poseVersion` whenever
    // `world` and `scale` were read again. A backend that keeps what it
    // made of an instance remakes it when either moved on.
    std::uint64_t version = 0;
    std::uint64_t poseVersion = 0;
    std::uint64_t poseStamp = 0;         // Transform::StampNow() when last checked
    glm::mat4 world{1.0f};               // the object's local-to-world matrix, as drawn
    glm::mat4 stepWorld{1.0f};           // the matrix at the last game step
    glm::mat4 prevWorld{1.0f};           // and at the step before (EndStep)
    bool moves = false;                  // the two differ: `world` is blended
    bool blended = false;                // `world` is not stepWorld now
    glm::vec3 scale{1.0f};               // and its lossy scale
    const ShadowGroup* group = nullptr;  // the group it moves with (ShadowGroup)
    bool regroup = false;                // its group is looked for again at the next Refresh
  };

  // What the last Refresh did: poses read again (their Transform or a
  // parent of it changed) and groups looked for (a new or moved shape, or
  // a group that came or went above it).
  struct Counts {
    int posesRead = 0;
    int groupsFound = 0;
  };

  // Brings the poses and groups up to date; the renderer calls it once per
  // drawn frame, before it reads the list. A pose is read again only where
  // a Transform's change stamp says it changed, a group looked for only
  // where a parent changed (Transform::scaledStamp) or a group said so.
  void Refresh();
  // In creation order, as the engine's registry has them.
  const std::vector<Instance>& instances() const { return instances_; }
  std::size_t idLimit() const { return nextId_; }
  const Counts& lastRefresh() const { return counts_; }
  // The instance of `r`, or null when it is not registered.
  const Instance* Find(const MeshRenderer& r) const;

  // After every game step of a loop that draws between steps: the poses
  // read now become the newer of the pair, the ones before the older.
  void EndStep();
  // Before a drawn frame: `world` of every moving instance (and the view
  // poses) `alpha` (0..1) of the way from the older step's pose to the
  // newer's. Without EndStep calls it changes nothing.
  void Blend(float alpha);
  bool stepping() const { return stepping_; }

  // The pose of `t` (a camera) to draw with: between its last two steps
  // once the loop steps (the first ask starts keeping them), else as it is.
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  Pose ViewPose(const Transform& t);

  // Called by MeshRenderer and ShadowGroup.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Changed(MeshRenderer& r);
  void Regroup(MeshRenderer& r);

 private:
  std::vector<Instance>::iterator Locate(const MeshRenderer& r);
  // Reads the pose of `in` now.
  void ReadPose(Instance& in);

  struct View {
    const Transform* transform;
    Ref<GameObject> owner;  // the transform lives as long as its object
    Pose previous, latest;
  };

  const TransformStamps& stamps_;
  std::vector<View> views_;
  bool stepping_ = false;
  float alpha_ = 1.0f;  // the engine's, which outlives the server
  std::vector<Instance> instances_;
  std::vector<std::uint32_t> freeIds_;
  std::uint32_t nextId_ = 0;
  std::uint64_t count_ = 0;  // the server-wide count of versions
  Counts counts_;
};

}  // namespace cs
