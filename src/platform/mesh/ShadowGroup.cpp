/*
 * Finds the nearest active group on an object or its ancestors, and flags the registered shapes
 * below when a group joins or leaves, so that RenderServer's next Refresh looks their group up
 * anew.
 */
#include "platform/mesh/ShadowGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/RenderServer.h"

namespace cs {

const ShadowGroup* ShadowGroup::Above(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (const auto* g = dynamic_cast<const ShadowGroup*>(c.get());
          g && g->isActiveAndEnabled() && !g->IsPendingDestroy())
        return g;
  return nullptr;
}

void ShadowGroup::JoinRegistries() {
  Registered<ShadowGroup>::JoinRegistries();
  RegroupBelow();
}

void ShadowGroup::LeaveRegistries() {
  Registered<ShadowGroup>::LeaveRegistries();
  RegroupBelow();
}

void ShadowGroup::RegroupBelow() {
  // Find rather than Of, so that a group does not create a server itself.
  RenderServer* server = RenderServer::Find(engine());
  if (!server) return;
  for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) server->Regroup(*r);
}

}  // namespace cs
