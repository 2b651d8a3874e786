/*
 * Both functions only forward: the switches live in the engine, the data path in GameIdentity.
 */
#include "scenes/RunOptions.h"

#include "core/GameIdentity.h"
#include "platform/engine/Engine.h"

namespace curbside {

RunOptions& RunOptions::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<RunOptions>();
}

std::string RunOptions::DefaultAssetDir() {
  return GameIdentity::DataPath();
}

}  // namespace curbside
