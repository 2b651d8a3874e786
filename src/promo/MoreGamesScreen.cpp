#include "promo/MoreGamesScreen.h"

#include "platform/engine/Engine.h"

namespace curbside {

bool MoreGamesScreen::Open(cs::Engine& engine) {
  return engine.sceneManager().LoadScene(kSceneName);
}

}  // namespace curbside
