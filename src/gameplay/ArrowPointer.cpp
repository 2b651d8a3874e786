#include "gameplay/ArrowPointer.h"

#include "core/Constants.h"
#include "gameplay/ArrowRoute.h"
#include "platform/physics/Collider.h"

namespace curbside {

void ArrowPointer::Start() {
  arrowPointer = FindWithTag("Arrow");
  if (ArrowtargetList.empty())
    if (auto* route = FindObjectOfType<ArrowRoute>()) ArrowtargetList = route->points;
  // A course without a route has nothing to point at, and neither has the
  // endless track: the stored course left active under it is not the way.
  if ((ArrowtargetList.empty() || Constants::IsEndlessMode(prefs())) && arrowPointer)
    arrowPointer->SetActive(false);
}

void ArrowPointer::Update() {
  // The turn is only seen; the targets move on in OnTriggerEnter.
  if (!presents()) return;
  if (!arrowPointer || localCounter < 0 || localCounter >= static_cast<int>(ArrowtargetList.size()))
    return;
  if (cs::GameObject* target = ArrowtargetList[localCounter].Get())
    arrowPointer->transform().LookAt(target->transform().position());
}

void ArrowPointer::OnTriggerEnter(cs::Collider& other) {
  if (!other.gameObject().CompareTag("GreenPointer")) return;
  if (localCounter + 1 != static_cast<int>(ArrowtargetList.size())) ++localCounter;
  Destroy(&other.gameObject());
}

}  // namespace curbside
