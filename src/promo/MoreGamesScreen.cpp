/*
 * Stores the return scene only after the load succeeded, so a failed Open keeps the earlier value;
 * Of supplies the one instance per engine that both calls share.
 */
#include "promo/MoreGamesScreen.h"

#include "platform/engine/Engine.h"

namespace curbside {

MoreGamesScreen& MoreGamesScreen::Of(cs::Engine& engine) {
  return engine.GetOrAddSubsystem<MoreGamesScreen>();
}

bool MoreGamesScreen::Open(cs::Engine& engine, const std::string& returnScene) {
  if (!engine.sceneManager().LoadScene(kSceneName)) return false;
  Of(engine).returnScene_ = returnScene;
  return true;
}

const std::string& MoreGamesScreen::ReturnScene(cs::Engine& engine) {
  return Of(engine).returnScene_;
}

}  // namespace curbside
