#include "scenes/SceneRegistry.h"

#include "platform/engine/Engine.h"
#include "promo/MoreGamesScreen.h"
#include "scenes/BuildErrorScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MissionMenuScene.h"
#include "scenes/MoreGamesPagerScene.h"
#include "scenes/MoreGamesScene.h"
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
  engine.sceneManager().Register(MoreGamesScreen::kSceneName, MoreGamesScene::kBuildIndex,
                                 &MoreGamesScene::Build);
  engine.sceneManager().Register(MoreGamesPagerScene::kName, MoreGamesPagerScene::kBuildIndex,
                                 &MoreGamesPagerScene::Build);
  // A scene that fails to build (a data file broken while the game runs)
  // says what is wrong, with the way back to the menu.
  engine.sceneManager().SetFailedBuildBuilder(&BuildErrorScene::Build);
}

}  // namespace curbside
