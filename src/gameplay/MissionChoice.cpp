/*
 * Hands a requested mission over by overwriting current, so a second take without a new request
 * comes back empty.
 */
#include "gameplay/MissionChoice.h"

#include "platform/engine/Engine.h"

namespace curbside {

std::optional<MissionChoice::Mission> MissionChoice::TakePending() {
  current = pending;
  pending.reset();
  return current;
}

MissionChoice& MissionChoice::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<MissionChoice>();
}

}  // namespace curbside
