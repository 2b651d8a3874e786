#include "frontend/MenuRun.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace curbside {

MenuRun& MenuRun::Of(cs::Engine& engine) {
  if (auto* run = engine.GetSubsystem<MenuRun>()) return *run;
  return engine.AddSubsystem(std::make_unique<MenuRun>());
}

}  // namespace curbside
