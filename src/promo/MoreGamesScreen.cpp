/*
 * Loads the more-games scene and, only once that load is accepted, stores the caller's scene name
 * in a function-local static that later reads share.
 */
#include "promo/MoreGamesScreen.h"

#include "platform/engine/Engine.h"

namespace curbside {

namespace {
std::string& StoredReturnScene() {
  static std::string scene = "MainMenu";
  return scene;
}
}  // namespace

bool MoreGamesScreen::Open(cs::Engine& engine, const std::string& returnScene) {
  if (!engine.sceneManager().LoadScene(kSceneName)) return false;
  StoredReturnScene() = returnScene;
  return true;
}

const std::string& MoreGamesScreen::ReturnScene() {
  return StoredReturnScene();
}

}  // namespace curbside
