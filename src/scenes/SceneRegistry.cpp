#include "scenes/SceneRegistry.h"

#include "platform/engine/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MissionMenuScene.h"
#include "scenes/SplashScene.h"

namespace curbside {

void SceneRegistry::RegisterAll(cs::Engine& engine) {
  engine.sceneManager().Register(kFirstScene, 0, &SplashScene::Build);
  engine.sceneManager().Register(MainMenuScene::kName, MainMenuScene::kBuildIndex,
                                 &MainMenuScene::Build);
  engine.sceneManager().Register(GamePlayScene::kName, GamePlayScene::kBuildIndex,
                                 &GamePlayScene::Build);
  engine.sceneManager().Register(MissionMenuScene::kName, MissionMenuScene::kBuildIndex,
                                 &MissionMenuScene::Build);
}

}  // namespace curbside
