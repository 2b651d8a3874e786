#include "scenes/SplashScene.h"

#include "platform/Scene.h"

namespace curbside {

void SplashScene::Build(cs::Scene& scene) {
  cs::GameObject* root = scene.CreateGameObject("Splash");
  root->tag = "Splash";
}

}  // namespace curbside
