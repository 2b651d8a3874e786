/*
 * Looks its target up by a tag chosen from the object's own name, then copies the position if it
 * is the marker.
 */
#include "ambience/FollowPlayer.h"

namespace curbside {

bool FollowPlayer::IsMarker() const {
  return gameObject().name == kMarkerName;
}

void FollowPlayer::FindTarget() {
  ++lookups_;
  target = FindWithTag(IsMarker() ? kPlayerTag : kOtherTag);
}

void FollowPlayer::Start() {
  FindTarget();
}

void FollowPlayer::Update() {
  // While nothing is found, the search repeats every frame.
  if (!target || !target->activeInHierarchy()) FindTarget();
  if (!IsMarker() || !target) return;
  transform().SetPosition(target->transform().position());
}

}  // namespace curbside
