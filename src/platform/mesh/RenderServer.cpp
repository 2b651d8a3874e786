/*
 * Keeps a list of drawable instances, sorted by serial, in step with their Transforms and can
 * blend them between two game steps. Add reads a pose at once; Changed and Regroup only mark an
 * entry, and Refresh later rereads moved poses and looks up flagged groups. The first EndStep
 * turns stepping_ on; from then on Blend, not ReadPose, sets the drawn matrix of moving instances.
 * Both kinds of version number come from count_.
 */
#include "platform/mesh/RenderServer.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/ShadowGroup.h"

namespace cs {

RenderServer& RenderServer::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<RenderServer>(engine);
}

RenderServer* RenderServer::Find(Engine& engine) {
  return engine.GetSubsystem<RenderServer>();
}

RenderServer::RenderServer(Engine& engine) : stamps_(engine.transformStamps()) {
  // The shapes that registered before there was a server.
  for (MeshRenderer* r : engine.registry<MeshRenderer>().live()) Add(*r);
}

namespace {

// The instance of `r` in `list` (sorted by serial), or the list's end.
template <typename List>
auto LocateIn(List& list, const MeshRenderer& r) {
  // The search lands on the first serial not below the wanted one, so the pointer check is what
  // detects an absent renderer: with serials 2, 5 and 9, looking for 6 lands on 9.
  auto it = std::lower_bound(
      list.begin(), list.end(), r.serial(),
      [](const RenderServer::Instance& in, std::uint64_t serial) { return in.serial < serial; });
  return it != list.end() && it->renderer == &r ? it : list.end();
}

}  // namespace

std::vector<RenderServer::Instance>::iterator RenderServer::Locate(const MeshRenderer& r) {
  return LocateIn(instances_, r);
}

const RenderServer::Instance* RenderServer::Find(const MeshRenderer& r) const {
  auto it = LocateIn(instances_, r);
  return it != instances_.end() ? &*it : nullptr;
}

void RenderServer::ReadPose(Instance& in) {
  const Transform& t = in.renderer->transform();
  in.stepWorld = t.localToWorldMatrix();
  in.scale = t.lossyScale();
  if (stepping_ && in.moves) return;  // Blend draws it
  in.world = in.stepWorld;
  in.blended = false;
  in.poseVersion = ++count_;
}

namespace {

// `a` to `b` by `t`: positions and scales straight, rotations on the
// sphere. A mirrored matrix (negative determinant) is not split: `b`.
glm::mat4 Between(const glm::mat4& a, const glm::mat4& b, float t) {
  const glm::mat3 ma(a), mb(b);
  // Returning early on a zero determinant also keeps the divisions by column length below away
  // from zero.
  if (glm::determinant(ma) <= 0.0f || glm::determinant(mb) <= 0.0f) return b;
  const glm::vec3 sa(glm::length(ma[0]), glm::length(ma[1]), glm::length(ma[2]));
  const glm::vec3 sb(glm::length(mb[0]), glm::length(mb[1]), glm::length(mb[2]));
  const glm::quat qa = glm::quat_cast(glm::mat3(ma[0] / sa.x, ma[1] / sa.y, ma[2] / sa.z));
  const glm::quat qb = glm::quat_cast(glm::mat3(mb[0] / sb.x, mb[1] / sb.y, mb[2] / sb.z));
  const glm::mat3 r = glm::mat3_cast(glm::slerp(qa, qb, t));
  const glm::vec3 s = glm::mix(sa, sb, t);
  glm::mat4 out(glm::mat3(r[0] * s.x, r[1] * s.y, r[2] * s.z));
  out[3] = glm::mix(a[3], b[3], t);
  return out;
}

RenderServer::Pose PoseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

}  // namespace

void RenderServer::EndStep() {
  stepping_ = true;
  // Saved before Refresh, which overwrites stepWorld. An instance Refresh leaves alone ends up
  // with two equal matrices and so counts as still.
  for (Instance& in : instances_) in.prevWorld = in.stepWorld;
  Refresh();
  for (Instance& in : instances_) in.moves = in.prevWorld != in.stepWorld;
  for (View& v : views_) {
    if (!v.owner) continue;
    v.previous = v.latest;
    v.latest = PoseOf(*v.transform);
  }
  // Mark, then sweep: views whose object is gone.
  std::erase_if(views_, [](const View& v) { return !v.owner; });
}

void RenderServer::Blend(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  if (!stepping_) return;
  for (Instance& in : instances_) {
    if (in.moves) {
      // With alpha 0.25, an instance that went from x 2 to x 6 is drawn at x 3.
      in.world = Between(in.prevWorld, in.stepWorld, alpha_);
      in.blended = true;
    } else if (in.blended) {
      // One last write after movement ends, so the instance rests exactly on its step pose; later
      // calls skip it and its poseVersion stays put.
      in.world = in.stepWorld;
      in.blended = false;
    } else {
      continue;
    }
    in.poseVersion = ++count_;
  }
}

RenderServer::Pose RenderServer::ViewPose(const Transform& t) {
  if (!stepping_) return PoseOf(t);
  for (const View& v : views_) {
    // The owner check matters because a dead object's Transform address may be reused before
    // EndStep sweeps its view.
    if (v.transform != &t || !v.owner) continue;
    return {glm::mix(v.previous.position, v.latest.position, alpha_),
            glm::slerp(v.previous.rotation, v.latest.rotation, alpha_)};
  }
  const Pose now = PoseOf(t);
  views_.push_back({&t, Ref<GameObject>(&t.gameObject()), now, now});
  return now;
}

void RenderServer::Add(MeshRenderer& r) {
  if (r.server_ == this) return;
  Instance in;
  in.renderer = &r;
  in.serial = r.serial();
  // Freed ids go out first: after ids 0, 1 and 2, removing 1 gives the next shape 1 and leaves
  // idLimit() at 3.
  if (!freeIds_.empty()) {
    in.id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    in.id = nextId_++;
  }
  in.version = ++count_;
  in.regroup = true;
  ReadPose(in);
  in.prevWorld = in.stepWorld;
  in.poseStamp = stamps_.counter;
  auto at =
      std::lower_bound(instances_.begin(), instances_.end(), in.serial,
                       [](const Instance& i, std::uint64_t serial) { return i.serial < serial; });
  // Inserting may move the other instances, so pointers from Find do not survive an Add.
  instances_.insert(at, in);
  r.server_ = this;
}

void RenderServer::Remove(MeshRenderer& r) {
  auto it = Locate(r);
  if (it == instances_.end()) return;
  freeIds_.push_back(it->id);
  instances_.erase(it);
  r.server_ = nullptr;
}

void RenderServer::Changed(MeshRenderer& r) {
  auto it = Locate(r);
  if (it == instances_.end()) return;
  it->version = ++count_;
}

void RenderServer::Regroup(MeshRenderer& r) {
  auto it = Locate(r);
  if (it != instances_.end()) it->regroup = true;
}

void RenderServer::Refresh() {
  counts_ = {};
  const std::uint64_t now = stamps_.counter;
  for (Instance& in : instances_) {
    if (in.poseStamp != now) {
      // Up the parent chain: a newer move stamp than the last check means
      // the pose changed; a newer scale stamp, that a parent (or the scale)
      // did, so the group may have too.
      bool moved = false;
      for (const Transform* t = &in.renderer->transform(); t; t = t->parent()) {
        // With poseStamp 40, a grandparent moved at 43 makes the pose stale even if the object
        // itself last moved at 12.
        if (t->movedStamp() <= in.poseStamp) continue;
        moved = true;
        if (t->scaledStamp() > in.poseStamp) {
          in.regroup = true;
          break;
        }
      }
      // Stored even when nothing moved, so the chain is not walked again until the counter
      // advances.
      in.poseStamp = now;
      if (moved) {
        ReadPose(in);
        ++counts_.posesRead;
      }
    }
    if (in.regroup) {
      in.group = ShadowGroup::Above(in.renderer->gameObject());
      in.regroup = false;
      ++counts_.groupsFound;
    }
  }
}

}  // namespace cs
