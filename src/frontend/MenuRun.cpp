/*
 * Finds the menus' run-wide state through the engine that owns it.
 */
#include "frontend/MenuRun.h"

#include "platform/engine/Engine.h"

namespace curbside {

MenuRun& MenuRun::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<MenuRun>();
}

}  // namespace curbside
