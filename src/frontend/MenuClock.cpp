/*
 * Forwards the engine's calendar clock reading and keeps no state.
 */
#include "frontend/MenuClock.h"

#include "platform/engine/Engine.h"

namespace curbside {

double MenuClock::NowUnix(cs::Engine& engine) {
  return engine.clock().NowUnix();
}

}  // namespace curbside
