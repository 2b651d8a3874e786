#include "frontend/MenuClock.h"

#include "platform/engine/Engine.h"

namespace curbside {

double MenuClock::NowUnix(cs::Engine& engine) {
  // Until the engine has a calendar clock: run time from the Unix epoch.
  return engine.time().unscaledTime();
}

}  // namespace curbside
