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
#include "promo/MoreGames_Loading.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MoreGamesPagerScene.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"

namespace curbside {

void MoreGamesScene::Build(cs::Scene& scene) {
  using P = UiFactory::Place;
  SoundController::CreateIn(scene);
  scene.CreateGameObject("MoreGameData")->AddComponent<MoreGameData>();
  cs::GameObject* canvas = UiFactory::Canvas(scene, "MoreGamesCanvas");
  cs::GameObject* root = UiFactory::Cover(*canvas, "MoreGames", {0.05f, 0.08f, 0.14f, 1.0f});
  UiFactory::Label(*root, "Heading", P{{0.5f, 1.0f}, {0, -40}, {900, 70}}, "MORE GAMES", 54,
                   UiFactory::kGold);

  cs::GameObject* card =
      UiFactory::Panel(*root, "Card", P{{0.5f, 0.5f}, {0, -5}, {1000, 470}}, UiFactory::kCard);
  auto* view = card->AddComponent<MoreGames_Loading>();
  // Placeholders until the catalogue's pictures come: plain tiles.
  view->splash = UiFactory::Picture(*card, "Splash", P{{0.0f, 0.5f}, {30, 0}, {576, 288}},
                                    {0.16f, 0.19f, 0.26f, 1.0f});
  view->icon = UiFactory::Picture(*card, "Icon", P{{1.0f, 1.0f}, {-131, -30}, {128, 128}},
                                  {0.16f, 0.19f, 0.26f, 1.0f});
  view->account = UiFactory::Label(*card, "Account", P{{1.0f, 1.0f}, {-30, -170}, {330, 34}}, "",
                                   24, {0.75f, 0.78f, 0.85f, 1.0f});
  view->title = UiFactory::Label(*card, "Title", P{{1.0f, 1.0f}, {-30, -208}, {330, 50}}, "", 36);
  std::string error;
  const std::string starsPath = RunOptions::Current().assetDir + "/promo/Stars.png";
  auto starSprite = cs::ImageDecoder::Load(starsPath, error);
  if (!starSprite) cs::Log::Warning("more games: no star picture: {}", error);
  cs::Image* starsBack = UiFactory::Picture(
      *card, "StarsBack", P{{1.0f, 1.0f}, {-95, -285}, {200, 40}}, {0.3f, 0.33f, 0.4f, 1.0f});
  cs::Image* starsFill =
      UiFactory::Picture(*card, "Stars", P{{1.0f, 1.0f}, {-95, -285}, {200, 40}}, UiFactory::kGold);
  if (starSprite) {
    starsBack->sprite = *starSprite;
    starsFill->sprite = *starSprite;
  }
  starsFill->fillMethod = cs::Image::FillMethod::Horizontal;
  starsFill->SetFillAmount(0.0f);
  view->stars = starsFill;
  view->download = UiFactory::Button(*card, "DownloadButton", P{{1.0f, 0.0f}, {-65, 40}, {260, 70}},
                                     "DOWNLOAD", nullptr, UiFactory::kGreen);

  cs::Engine* engine = &scene.engine();
  UiFactory::Button(*root, "AllGamesButton", P{{0.5f, 0.0f}, {140, 45}, {260, 64}}, "ALL GAMES",
                    [engine] { engine->sceneManager().LoadScene(MoreGamesPagerScene::kName); });
  UiFactory::Button(*root, "BackButton", P{{0.5f, 0.0f}, {-140, 45}, {260, 64}}, "BACK",
                    [engine] { engine->sceneManager().LoadScene(MainMenuScene::kName); });
}

}  // namespace curbside
