#include "platform/mesh/RenderServer.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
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
  in.world = t.localToWorldMatrix();
  in.scale = t.lossyScale();
  in.poseVersion = ++count_;
}

void RenderServer::Add(MeshRenderer& r) {
  if (r.server_ == this) return;
  Instance in;
  in.renderer = &r;
  in.serial = r.serial();
  if (!freeIds_.empty()) {
    in.id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    in.id = nextId_++;
  }
  in.version = ++count_;
  in.regroup = true;
  ReadPose(in);
  in.poseStamp = stamps_.counter;
  auto at =
      std::lower_bound(instances_.begin(), instances_.end(), in.serial,
                       [](const Instance& i, std::uint64_t serial) { return i.serial < serial; });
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
        if (t->movedStamp() <= in.poseStamp) continue;
        moved = true;
        if (t->scaledStamp() > in.poseStamp) {
          in.regroup = true;
          break;
        }
      }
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
