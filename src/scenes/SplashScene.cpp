#include "scenes/SplashScene.h"

#include "audio/SoundController.h"
#include "frontend/Loading.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/SplashUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "scenes/DialogBoxTemplate.h"
#include "scenes/LoadingTemplate.h"
#include "scenes/MoreGamesPanels.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"
#include "services/AdsManager.h"
#include "services/LoadXML.h"

namespace curbside {

void SplashScene::Build(cs::Scene& scene) {
  using P = UiFactory::Place;
  SoundController::CreateIn(scene);
  // The first scene that makes the ad manager keeps it for the run; the
  // loading overlay is the template its load requests copy.
  AdsManager* ads = AdsManager::CreateIn(scene);
  ads->Loading = LoadingTemplate::Prefab();
  DialogBoxTemplate::AttachTo(*ads);
  // No prompt over the splash; the main menu's intro lets them go.
  ads->holdPrompts = true;
  // The remote ad settings, once per run (the splash opens once).
  scene.CreateGameObject("LoadXML")->AddComponent<LoadXML>();
  // The more-games catalogue: the first copy loads it and keeps it for the run.
  MoreGamesPanels::AttachTo(*scene.CreateGameObject("MoreGameData")->AddComponent<MoreGameData>());

  cs::GameObject* canvas = UiFactory::Canvas(scene, "SplashCanvas");
  cs::GameObject* root = UiFactory::Cover(*canvas, "Splash", {0.05f, 0.08f, 0.14f, 1.0f});
  root->tag = "Splash";
  UiFactory::Label(*root, "Title", P{{0.5f, 0.5f}, {0, 120}, {900, 140}}, "CURBSIDE", 120,
                   {1.0f, 0.80f, 0.15f, 1.0f});
  UiFactory::Label(*root, "Tagline", P{{0.5f, 0.5f}, {0, 30}, {900, 50}},
                   "DRIVE. PARK. BEAT THE CLOCK.", 32);

  auto* splash = root->AddComponent<SplashUI>();
  cs::Ref<SplashUI> s = splash;
  // The whole screen is the tap target; its caption is the status text.
  auto* tap = UiFactory::Button(*root, "TapTarget", P{{0.5f, 0.5f}, {0, -110}, {520, 80}},
                                "TAP TO START", [s] {
                                  if (s) s->SceneChange();
                                });
  splash->Loading_txt = tap->gameObject().GetComponentInChildren<cs::Text>();

  // The overlay loads the menu by itself; here it is only the bar at the
  // bottom, so the title shows and the tap target stays pressable.
  cs::GameObject* overlay =
      scene.engine().Instantiate(LoadingTemplate::Prefab(), &canvas->transform());
  if (auto* shade = overlay->GetComponent<cs::Image>()) {
    shade->color.a = 0.0f;
    shade->raycastTarget = false;
  }
  // Long enough to read the title; a tap goes on at once.
  if (auto* loading = overlay->GetComponent<Loading>()) loading->minimumSeconds = kSplashSeconds;

  if (RunOptions::Of(scene.engine()).autoplay != RunOptions::Autoplay::Off)
    scene.CreateGameObject("MenuAutoplay")->AddComponent<MenuAutoplay>();
}

}  // namespace curbside
