/*
 * Builds the single-card screen, starting with the sound controller and the catalogue data object,
 * then the heading and card, and last the two navigation buttons. The card and its view component
 * come from the shared builder, so the returned pointer is not kept here. Both buttons leave the
 * scene through the engine's scene manager.
 */
#include "scenes/MoreGamesScene.h"

#include "audio/SoundController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGamesScreen.h"
#include "promo/MoreGames_Loading.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MoreGamesCardBuilder.h"
#include "scenes/MoreGamesPagerScene.h"
#include "scenes/MoreGamesPanels.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"

namespace curbside {

void MoreGamesScene::Build(cs::Scene& scene) {
  using P = UiFactory::Place;
  SoundController::CreateIn(scene);
  MoreGamesPanels::AttachTo(*scene.CreateGameObject("MoreGameData")->AddComponent<MoreGameData>());
  cs::GameObject* canvas = UiFactory::Canvas(scene, "MoreGamesCanvas");
  cs::GameObject* root = UiFactory::Cover(*canvas, "MoreGames", {0.05f, 0.08f, 0.14f, 1.0f});
  UiFactory::Label(*root, "Heading", P{{0.5f, 1.0f}, {0, -40}, {900, 70}}, "MORE GAMES", 54,
                   UiFactory::kGold);

  MoreGamesCardBuilder::Build(*root, {0, -5});

  // The handlers copy this pointer and so outlive Build's own variables.
  cs::Engine* engine = &scene.engine();
  UiFactory::Button(*root, "AllGamesButton", P{{0.5f, 0.0f}, {140, 45}, {260, 64}}, "ALL GAMES",
                    [engine] { engine->sceneManager().LoadScene(MoreGamesPagerScene::kName); });
  // The return scene is asked for at the click; if LoadScene reports failure, the main menu is
  // loaded instead.
  UiFactory::Button(*root, "BackButton", P{{0.5f, 0.0f}, {-140, 45}, {260, 64}}, "BACK", [engine] {
    if (!engine->sceneManager().LoadScene(MoreGamesScreen::ReturnScene(*engine)))
      engine->sceneManager().LoadScene(MainMenuScene::kName);
  });
}

}  // namespace curbside
