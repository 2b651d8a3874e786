#include "scenes/RunOptions.h"

#include <memory>

#include "core/GameIdentity.h"
#include "platform/engine/Engine.h"

namespace curbside {

RunOptions& RunOptions::Of(cs::Engine& engine) {
  if (auto* options = engine.GetSubsystem<RunOptions>()) return *options;
  return engine.AddSubsystem(std::make_unique<RunOptions>());
}

std::string RunOptions::DefaultAssetDir() {
  return GameIdentity::DataPath();
}

}  // namespace curbside
