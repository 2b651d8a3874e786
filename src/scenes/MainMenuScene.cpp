#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <string>

#include "audio/SoundController.h"
#include "core/PrefKeys.h"
#include "frontend/ControlsPanel.h"
#include "frontend/LevelBtnController.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/OptionsUIController.h"
#include "frontend/RateUsPrompt.h"
#include "frontend/VehicleSettings.h"
#include "gameplay/KeyBindings.h"
#include "gameplay/data/RosterData.h"
#include "gameplay/data/RosterDataLoader.h"
#include "hud/PortraitLayout.h"
#include "kit/Shapes.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/FollowCamera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGamesScreen.h"
#include "scenes/CarLook.h"
#include "scenes/DialogBoxTemplate.h"
#include "scenes/IntroBuilder.h"
#include "scenes/LoadingTemplate.h"
#include "scenes/MenuShowcaseBuilder.h"
#include "scenes/MoreGamesPanels.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
using P = UiFactory::Place;
constexpr glm::vec4 kShade = UiFactory::kShade;
constexpr glm::vec4 kCard = UiFactory::kCard;
constexpr glm::vec4 kGold = UiFactory::kGold;
constexpr glm::vec4 kGreen = UiFactory::kGreen;
constexpr glm::vec4 kRed = UiFactory::kRed;
constexpr glm::vec4 kGrey = UiFactory::kGrey;
constexpr glm::vec4 kClear = UiFactory::kClear;
// How far score and cash move down on a tall screen (layout units): below a
// 50 dp banner on any screen from 460 pixels across.
constexpr float kPortraitBannerRoom = 140.0f;
// The main panel on a tall screen: 1.5 times as large (its 22-unit labels
// about 13 px tall on a 500-pixel-wide screen), its centre lower (layout
// units) so the showroom's car shows in the band above it.
constexpr float kPortraitMainPanelScale = 1.5f;
// Score, cash and the F1 shortcut in the corners grow a little less.
constexpr float kPortraitCornerScale = 1.35f;
constexpr glm::vec2 kPortraitMainPanelPosition{0.0f, -350.0f};

cs::Text* CaptionOf(cs::Button* button) {
  return button->gameObject().GetComponentInChildren<cs::Text>();
}

// A full-screen shade with a centred card: the base of every pop-up.
cs::GameObject* Popup(cs::GameObject& parent, const std::string& name, glm::vec2 cardSize,
                      cs::GameObject** card) {
  cs::GameObject* shade = UiFactory::Cover(parent, name, kShade);
  *card = UiFactory::Panel(*shade, name + "Card", P{{0.5f, 0.5f}, {0, 0}, cardSize}, kCard);
  shade->SetActive(false);
  return shade;
}

// A label on the left of a row and its value on the right.
cs::Text* StatRow(cs::GameObject& card, const std::string& name, const std::string& caption,
                  float y) {
  // Wide enough for "ACCELERATION" also on a small screen, where text
  // measures a little wider than at full size.
  UiFactory::Label(card, name + "Caption", P{{0.0f, 1.0f}, {20, y}, {210, 36}}, caption, 22, kGold)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  auto* value = UiFactory::Label(card, name, P{{1.0f, 1.0f}, {-20, y}, {150, 36}}, "", 26);
  value->alignment = cs::Text::Alignment::MiddleRight;
  return value;
}

// The showroom: a floor, one model per roster car (the car screen shows one
// at a time) and the menu camera. Returns the models in roster order.
std::vector<cs::Ref<cs::GameObject>> BuildShowroom(cs::Scene& scene, const RosterData& roster) {
  cs::GameObject* floor = scene.CreateGameObject("ShowroomFloor");
  floor->transform().SetPosition({0, -0.1f, 0});
  auto* floorLook = floor->AddComponent<cs::MeshRenderer>();
  floorLook->SetSize({40, 0.2f, 40});
  floorLook->SetMaterial({"ShowroomFloor", {0.22f, 0.24f, 0.28f, 1.0f}, 0.3f, false});
  floorLook->SetCastShadow(false);
  std::vector<cs::Ref<cs::GameObject>> models;
  for (const RosterData::Car& car : roster.cars) {
    cs::GameObject* model = scene.CreateGameObject("CarModel_" + car.name);
    // On its wheels on the floor (MenuShowcaseBuilder puts it on the turntable).
    model->transform().SetPosition({0, 0.45f, 0});
    model->transform().SetEulerAngles({0, 140, 0});
    auto* look = model->AddComponent<cs::MeshRenderer>();
    Shapes::Set(*look, Shape::CarBody, car.size, {0, 0.35f, 0});
    look->SetMaterial({car.name + "Paint", glm::vec4(car.body, 1.0f), 0.6f, false});
    CarLook::AddParts(*model, car, look->offset());
    CarLook::AddWheels(*model, car, look->offset());
    model->SetActive(false);
    models.emplace_back(model);
  }
  cs::GameObject* camera = scene.CreateGameObject("MainCamera");
  camera->tag = "MainCamera";
  camera->AddComponent<cs::FollowCamera>();
  camera->transform().SetPosition({0.8f, 2.6f, -8.5f});
  camera->transform().LookAt({0.8f, 0.2f, 0});
  return models;
}

// Score and cash along the top.
void BuildTopBar(cs::GameObject* canvas, MainMenuManager* menu) {
  auto* scoreGroup =
      UiFactory::Panel(*canvas, "ScoreGroup", P{{0.0f, 1.0f}, {16, -16}, {280, 56}}, kShade);
  UiFactory::Label(*scoreGroup, "ScoreCaption", P{{0.0f, 0.5f}, {10, 0}, {100, 50}}, "SCORE", 22,
                   kGold);
  menu->scoreText =
      UiFactory::Label(*scoreGroup, "ScoreText", P{{1.0f, 0.5f}, {-10, 0}, {160, 50}}, "0", 30);
  auto* cashGroup =
      UiFactory::Panel(*canvas, "CashGroup", P{{1.0f, 1.0f}, {-16, -16}, {280, 56}}, kShade);
  UiFactory::Label(*cashGroup, "CashCaption", P{{0.0f, 0.5f}, {10, 0}, {100, 50}}, "CASH", 22,
                   kGold);
  menu->cashText =
      UiFactory::Label(*cashGroup, "CashText", P{{1.0f, 0.5f}, {-10, 0}, {160, 50}}, "0", 30);
  menu->cashParent = cashGroup;
}

// On a tall screen the top banner (320 dp across, centred) reaches over the
// corners where score and cash sit and over the car screen's STICKERS row:
// there they move below it. The menus keep their scale (the car screen and
// the level grid need the landscape width).
void FitTopRowsToPortrait(cs::GameObject& canvas) {
  auto* layout = canvas.AddComponent<PortraitLayout>();
  layout->portraitWidth = layout->landscapeWidth;
  for (const char* name :
       {"ScoreGroup", "CashGroup", "CarSelection/StickersCaption", "CarSelection/Sticker0",
        "CarSelection/Sticker1", "CarSelection/Sticker2", "CarSelection/Sticker3"}) {
    cs::Transform* t = canvas.transform().Find(name);
    auto* rt = t ? t->gameObject().GetComponent<cs::RectTransform>() : nullptr;
    if (!rt) continue;
    const glm::vec2 at = rt->anchoredPosition();
    PortraitLayout::Place p{
        rt, at, rt->sizeDelta, {at.x, at.y - kPortraitBannerRoom}, rt->sizeDelta};
    // Score and cash grow with the panel, towards the middle.
    if (std::string_view(name).find('/') == std::string_view::npos)
      p.portraitScale = kPortraitCornerScale;
    layout->places.push_back(p);
  }
  struct Grow {
    const char* name;
    float scale;
  };
  // The level grid as wide as the canvas allows (1000 units of about 1280).
  for (Grow g : {Grow{"F1ModeButton", kPortraitCornerScale}, Grow{"LevelSelection", 1.25f}})
    if (cs::Transform* t = canvas.transform().Find(g.name))
      if (auto* rt = t->gameObject().GetComponent<cs::RectTransform>()) {
        PortraitLayout::Place p{rt, rt->anchoredPosition(), rt->sizeDelta, rt->anchoredPosition(),
                                rt->sizeDelta};
        p.portraitScale = g.scale;
        layout->places.push_back(p);
      }
  // The main panel, laid out for the landscape width, would draw its small
  // buttons' labels about 8 px tall on a phone held upright: it grows there,
  // and sits lower, so the showroom shows above it.
  if (cs::Transform* t = canvas.transform().Find("MainMenuPanel"))
    if (auto* rt = t->gameObject().GetComponent<cs::RectTransform>()) {
      PortraitLayout::Place p{rt, rt->anchoredPosition(), rt->sizeDelta, kPortraitMainPanelPosition,
                              rt->sizeDelta};
      p.portraitScale = kPortraitMainPanelScale;
      layout->places.push_back(p);
    }
}

// The main panel: title, PLAY, SETTINGS, FREE 800 CASH, the four small
// buttons and MISSIONS.
void BuildMainPanel(cs::GameObject* canvas, MainMenuManager* menu) {
  cs::Ref<MainMenuManager> m = menu;
  auto* main =
      UiFactory::Panel(*canvas, "MainMenuPanel", P{{0.5f, 0.5f}, {0, -10}, {560, 540}}, kCard);
  menu->mainMenuPanel = main;
  UiFactory::Label(*main, "Title", P{{0.5f, 1.0f}, {0, -16}, {520, 90}}, "CURBSIDE", 72, kGold);
  UiFactory::Button(
      *main, "PlayButton", P{{0.5f, 1.0f}, {0, -120}, {400, 70}}, "PLAY",
      [m] {
        if (m) m->NextFromMainMenu(true);
      },
      kGreen);
  UiFactory::Button(*main, "SettingsButton", P{{0.5f, 1.0f}, {0, -200}, {400, 60}}, "SETTINGS",
                    [m] {
                      if (m) m->SettingsPanel(true);
                    });
  UiFactory::Button(*main, "FreeCashButton", P{{0.5f, 1.0f}, {0, -270}, {400, 60}}, "FREE 800 CASH",
                    [m] {
                      if (m) m->WatchVideo();
                    },
                    {0.85f, 0.6f, 0.1f, 1.0f});
  UiFactory::Button(
      *main, "RateUsButton", P{{0.5f, 1.0f}, {-102, -350}, {196, 56}}, "RATE US",
      [m] {
        if (m) m->RateUs();
      },
      kGrey);
  UiFactory::Button(
      *main, "MoreGamesButton", P{{0.5f, 1.0f}, {102, -350}, {196, 56}}, "MORE GAMES",
      [m] {
        if (m) m->MoreGamesPanel();
      },
      kGrey);
  UiFactory::Button(
      *main, "PrivacyButton", P{{0.5f, 1.0f}, {-102, -420}, {196, 56}}, "PRIVACY",
      [m] {
        if (m) m->PrivacyPolicy();
      },
      kGrey);
  UiFactory::Button(
      *main, "ExitButton", P{{0.5f, 1.0f}, {102, -420}, {196, 56}}, "EXIT",
      [m] {
        if (m) m->ExitPanel(true);
      },
      kRed);
  // Its caption no smaller than the others' on a small screen.
  CaptionOf(UiFactory::Button(*main, "MissionsButton", P{{0.5f, 1.0f}, {0, -488}, {400, 44}},
                              "MISSIONS",
                              [m] {
                                if (m) m->OpenMissionMenu();
                              },
                              {0.55f, 0.3f, 0.9f, 1.0f}))
      ->fontSize = 22;
}

// The F1 shortcut and its notice.
void BuildF1Shortcut(cs::GameObject* canvas, MainMenuManager* menu) {
  cs::Ref<MainMenuManager> m = menu;
  menu->f1ForMainMenu =
      &UiFactory::Button(
           *canvas, "F1ModeButton", P{{0.0f, 0.0f}, {24, 24}, {220, 70}}, "F1 MODE",
           [m] {
             if (m) m->F1modeButton();
           },
           kRed)
           ->gameObject();
  auto* notice =
      UiFactory::Panel(*canvas, "UnlockCarText", P{{0.5f, 0.0f}, {0, 30}, {720, 60}}, kShade);
  UiFactory::Label(*notice, "UnlockCarLabel", P{{0.5f, 0.5f}, {0, 0}, {700, 56}},
                   "BUY THE F1 CAR TO UNLOCK F1 MODE", 28, kGold);
  notice->SetActive(false);
  menu->unlockCarText = notice;
}

// The level grid: five by two tiles, BACK and NEXT.
void BuildLevelGrid(cs::GameObject* canvas, MainMenuManager* menu) {
  cs::Ref<MainMenuManager> m = menu;
  auto* levels =
      UiFactory::Panel(*canvas, "LevelSelection", P{{0.5f, 0.5f}, {0, -4}, {1000, 500}}, kCard);
  menu->levelSelectionParent = levels;
  UiFactory::Label(*levels, "LevelTitle", P{{0.5f, 1.0f}, {0, -10}, {600, 64}}, "SELECT LEVEL", 44,
                   kGold);
  cs::PlayerPrefs& prefs = cs::PlayerPrefs::Of(canvas->engine());
  const int unlocked = prefs.GetInt(prefkeys::kCurrentLevel, 1);
  const int selected = prefs.GetInt(prefkeys::kSelectedLevel, 1);
  for (int n = 1; n <= MainMenuScene::kLevelCount; ++n) {
    const int col = (n - 1) % 5, row = (n - 1) / 5;
    auto* button = UiFactory::Button(
        *levels, "Level" + std::to_string(n),
        P{{0.5f, 0.5f}, {-380.0f + 190.0f * col, 84.0f - 170.0f * row}, {170, 150}}, "", [m, n] {
          if (m) m->SelectLevel(n);
        });
    cs::GameObject& go = button->gameObject();
    auto* controller = go.AddComponent<LevelBtnController>();
    controller->levelNoToDisplay = n;
    controller->levelNoText = CaptionOf(button);
    controller->levelNoText->fontSize = 30;
    // The caption a little up, the best run's stars under it.
    if (auto* rt = controller->levelNoText->gameObject().GetComponent<cs::RectTransform>())
      rt->SetAnchoredPosition({0, 18});
    controller->starsText =
        UiFactory::Label(go, "Stars", P{{0.5f, 0.5f}, {0, -26}, {160, 36}}, "", 26, kGold);
    controller->starsText->raycastTarget =
        false;  // The stored choice starts highlighted (when it is playable).
    auto* highlight =
        UiFactory::Picture(go, "Selected", P{{0.5f, 0.0f}, {0, 10}, {130, 10}}, kGold);
    highlight->raycastTarget = false;
    highlight->SetEnabled(n == selected && n <= unlocked);
    controller->selectedImage = highlight;
    // Opaque, so the level's own caption does not show through.
    auto* lock = UiFactory::Cover(go, "Lock", {0.11f, 0.13f, 0.19f, 1.0f});
    UiFactory::Label(*lock, "LockText", P{{0.5f, 0.5f}, {0, 14}, {160, 40}}, "LOCKED", 26, kGrey);
    UiFactory::Label(*lock, "LockLevel", P{{0.5f, 0.5f}, {0, -24}, {160, 30}},
                     "LEVEL " + std::to_string(n), 20, kGrey * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    controller->lockImage = lock;
    menu->levelBtns.emplace_back(controller);
  }
  UiFactory::Button(
      *levels, "LevelBackButton", P{{0.0f, 0.0f}, {20, 20}, {180, 64}}, "BACK",
      [m] {
        if (m) m->BackFromLevelSelection();
      },
      kGrey);
  UiFactory::Button(
      *levels, "LevelNextButton", P{{1.0f, 0.0f}, {-20, 20}, {180, 64}}, "NEXT",
      [m] {
        if (m) m->NextFromLevelSelection(true);
      },
      kGreen);
  levels->SetActive(false);
}

// The car screen's figures card, the arrows, BACK, BUY and Select.
void BuildCarCard(cs::GameObject* carScreen, CarSelectionUI* cars, MainMenuManager* menu) {
  cs::Ref<CarSelectionUI> c = cars;
  cs::Ref<MainMenuManager> m = menu;
  auto* card =
      UiFactory::Panel(*carScreen, "CarCard", P{{0.0f, 0.5f}, {20, 10}, {360, 430}}, kCard);
  cars->carName = UiFactory::Label(*card, "CarName", P{{0.5f, 1.0f}, {0, -12}, {340, 56}}, "", 44);
  cars->carRank =
      UiFactory::Label(*card, "CarRank", P{{0.5f, 1.0f}, {0, -66}, {340, 34}}, "", 24, kGold);
  cars->carAcceleration = StatRow(*card, "CarAcceleration", "ACCELERATION", -120);
  cars->carHandling = StatRow(*card, "CarHandling", "HANDLING", -165);
  cars->carBrakes = StatRow(*card, "CarFuel", "FUEL", -210);
  cars->carPrice = StatRow(*card, "CarPrice", "PRICE", -255);
  cars->cashText = StatRow(*card, "CarScreenCash", "YOUR CASH", -330);
  UiFactory::Button(
      *carScreen, "PreviousCar", P{{0.0f, 0.5f}, {400, 0}, {80, 80}}, "<",
      [c] {
        if (c) c->PreviousButton();
      },
      kGrey);
  UiFactory::Button(
      *carScreen, "NextCar", P{{1.0f, 0.5f}, {-30, 0}, {80, 80}}, ">",
      [c] {
        if (c) c->NextButton();
      },
      kGrey);
  UiFactory::Button(
      *carScreen, "CarBackButton", P{{0.0f, 0.0f}, {20, 20}, {180, 64}}, "BACK",
      [c, m] {
        if (c) c->Exit();
        if (m) m->NextFromLevelSelection(false);
      },
      kGrey);
  cars->buyButton =
      UiFactory::Button(*carScreen, "BuyButton", P{{0.5f, 0.0f}, {60, 20}, {240, 70}}, "BUY",
                        [c] {
                          if (c) c->BuyButtonPressed();
                        },
                        {0.85f, 0.6f, 0.1f, 1.0f});
  cars->selectButton = UiFactory::Button(*carScreen, "SelectButton",
                                         P{{0.5f, 0.0f}, {60, 20}, {240, 70}}, "Select", [c] {
                                           if (c) c->SelectCarButton();
                                         });
  cars->selectButtonText = CaptionOf(cars->selectButton.Get());
}

struct SteeringParts {
  VehicleSettings* steering;
  cs::Button* play;
};

// The steering chooser and the car screen's PLAY, which opens it on the
// first start of a level.
SteeringParts BuildSteeringChooser(cs::GameObject* carScreen, CarSelectionUI* cars) {
  cs::Ref<CarSelectionUI> c = cars;
  // The steering chooser comes up on the first start of a level, until a
  // steering mode is stored; its choice then goes on into play.
  // PLAY first, so the chooser's shade lies over it.
  cs::Button* play = UiFactory::Button(*carScreen, "CarPlayButton",
                                       P{{1.0f, 0.0f}, {-20, 20}, {240, 70}}, "PLAY", {}, kGreen);
  cs::GameObject* chooserCard = nullptr;
  cs::GameObject* chooser = Popup(*carScreen, "SteeringChooser", {620, 300}, &chooserCard);
  auto* steering = chooser->AddComponent<VehicleSettings>();
  cs::Ref<VehicleSettings> v = steering;
  auto startPlay = [c, v] {
    if (!c) return;
    if (!c->prefs().HasKey(prefkeys::kVehicleControl) && v) {
      v->gameObject().SetActive(true);
      return;
    }
    c->LoadGamePlay(true);
  };
  UiFactory::Label(*chooserCard, "SteeringTitle", P{{0.5f, 1.0f}, {0, -20}, {580, 60}},
                   "HOW DO YOU WANT TO STEER?", 34, kGold);
  UiFactory::Button(*chooserCard, "SteeringTilt", P{{0.5f, 0.0f}, {-140, 40}, {240, 80}}, "TILT",
                    [v, startPlay] {
                      if (v) v->ControlSelection("tilt");
                      startPlay();
                    });
  UiFactory::Button(*chooserCard, "SteeringButtons", P{{0.5f, 0.0f}, {140, 40}, {240, 80}},
                    "BUTTONS", [v, startPlay] {
                      if (v) v->ControlSelection("buttons");
                      startPlay();
                    });
  play->onClick.AddListener(startPlay);
  return {steering, play};
}

// The car screen's pop-ups: not enough cash, not recommended, loading.
void BuildCarPopups(cs::GameObject* carScreen, CarSelectionUI* cars) {
  cs::Ref<CarSelectionUI> c = cars;
  cs::GameObject* popupCard = nullptr;
  cars->noCashPopupPanel = Popup(*carScreen, "NoCashPopup", {720, 300}, &popupCard);
  cars->popUpHeadingText = UiFactory::Label(*popupCard, "PopupHeading",
                                            P{{0.5f, 1.0f}, {0, -20}, {680, 56}}, "", 40, kGold);
  cars->popUpDetailsText =
      UiFactory::Label(*popupCard, "PopupDetails", P{{0.5f, 0.5f}, {0, 10}, {680, 80}}, "", 26);
  UiFactory::Button(*popupCard, "PopupOk", P{{0.5f, 0.0f}, {0, 24}, {200, 64}}, "OK", [c] {
    if (c) c->DeActivateNoCashPopup();
  });
  cs::GameObject* warningCard = nullptr;
  cars->carRecommendationPopup = Popup(*carScreen, "CarRecommendation", {760, 300}, &warningCard);
  UiFactory::Label(*warningCard, "WarningHeading", P{{0.5f, 1.0f}, {0, -20}, {720, 56}},
                   "NOT RECOMMENDED", 40, kRed);
  UiFactory::Label(*warningCard, "WarningText", P{{0.5f, 0.5f}, {0, 10}, {720, 80}},
                   "THIS CAR IS NOT MADE FOR THIS LEVEL. PRESS PLAY AGAIN TO DRIVE IT ANYWAY.", 22);
  UiFactory::Button(*warningCard, "WarningOk", P{{0.5f, 0.0f}, {0, 24}, {200, 64}}, "OK", [c] {
    if (c) c->DeActivateCarRecommendationPopup();
  });
  cs::GameObject* loading = UiFactory::Cover(*carScreen, "LoadingScreen", {0.03f, 0.05f, 0.09f, 1});
  UiFactory::Label(*loading, "LoadingText", P{{0.5f, 0.5f}, {0, 0}, {600, 80}}, "LOADING...", 48,
                   kGold);
  loading->SetActive(false);
  cars->loadingScreen = loading;
}

// The driving keys, opened from the settings: two keys per action, the
// reset, the message line and how the pad and touch drive.
void BuildControls(cs::GameObject& canvas, cs::GameObject& settings) {
  auto* card =
      UiFactory::Panel(canvas, "ControlsPanel", P{{0.5f, 0.5f}, {0, -10}, {760, 640}}, kCard);
  auto* panel = card->AddComponent<ControlsPanel>();
  panel->settingsPanel = &settings;
  cs::Ref<ControlsPanel> c = panel;
  UiFactory::Label(*card, "ControlsTitle", P{{0.5f, 1.0f}, {0, -14}, {700, 64}}, "CONTROLS", 44,
                   kGold);
  for (int i = 0; i < KeyBindings::kActions; ++i) {
    const float y = -100.0f - 66.0f * static_cast<float>(i);
    UiFactory::Label(*card, std::string("KeyLabel") + std::to_string(i),
                     P{{0.0f, 1.0f}, {40, y}, {280, 52}}, KeyBindings::ActionName(i), 26)
        ->alignment = cs::Text::Alignment::MiddleLeft;
    for (int slot = 0; slot < 2; ++slot) {
      cs::Button* key = UiFactory::Button(
          *card, "Key" + std::to_string(i) + "_" + std::to_string(slot),
          P{{0.0f, 1.0f}, {340.0f + 200.0f * static_cast<float>(slot), y}, {180, 52}}, "",
          [c, i, slot] {
            if (c) c->BeginRebind(i, slot);
          },
          kGrey);
      panel->keyCaptions.emplace_back(CaptionOf(key));
    }
  }
  panel->message = UiFactory::Label(*card, "ControlsMessage", P{{0.5f, 1.0f}, {0, -440}, {700, 40}},
                                    ControlsPanel::kHint, 24, kGold);
  UiFactory::Label(*card, "PadHint", P{{0.5f, 1.0f}, {0, -488}, {700, 56}},
                   "GAMEPAD: TRIGGERS OR D-PAD TO DRIVE, STICK TO STEER, X HANDBRAKE, START "
                   "PAUSES. TOUCH: THE ON-SCREEN PEDALS, DRAG OR TILT TO STEER.",
                   18, {0.75f, 0.78f, 0.85f, 1.0f});
  UiFactory::Button(
      *card, "ControlsReset", P{{0.5f, 0.0f}, {-140, 24}, {240, 60}}, "RESET KEYS",
      [c] {
        if (c) c->ResetKeys();
      },
      kRed);
  UiFactory::Button(
      *card, "ControlsBack", P{{0.5f, 0.0f}, {140, 24}, {240, 60}}, "BACK",
      [c] {
        if (c) c->Close();
      },
      kGrey);
  card->SetActive(false);
}

// The settings panel: music, sound and the steering mode.
void BuildSettings(cs::GameObject* canvas, MainMenuManager* menu) {
  cs::Ref<MainMenuManager> m = menu;
  auto* settings =
      UiFactory::Panel(*canvas, "SettingsPanel", P{{0.5f, 0.5f}, {0, -10}, {600, 640}}, kCard);
  menu->settingsPanel = settings;
  auto* options = settings->AddComponent<OptionsUIController>();
  cs::Ref<OptionsUIController> o = options;
  // Switches with a knob (right is on) and tick boxes with a tick.
  options->btnOn_Img = UiFactory::Switch("SwitchOn", true, kGreen);
  options->btnOff_Img = UiFactory::Switch("SwitchOff", false, kGrey);
  options->checkboxOn = UiFactory::TickBox("TickBoxOn", true, kGreen);
  options->checkboxOff = UiFactory::TickBox("TickBoxOff", false, kGreen);
  UiFactory::Label(*settings, "SettingsTitle", P{{0.5f, 1.0f}, {0, -14}, {560, 70}}, "SETTINGS", 48,
                   kGold);
  auto row = [&](const std::string& name, const std::string& caption, float y, glm::vec2 size,
                 std::function<void()> onClick) {
    UiFactory::Label(*settings, name + "Label", P{{0.0f, 1.0f}, {60, y}, {300, 56}}, caption, 30)
        ->alignment = cs::Text::Alignment::MiddleLeft;
    const float inset = 60.0f + (112.0f - size.x) * 0.5f;  // switches and boxes share a centre
    auto* b = UiFactory::Button(*settings, name, P{{1.0f, 1.0f}, {-inset, y}, size}, "",
                                std::move(onClick), {1, 1, 1, 1});
    return b->GetComponent<cs::Image>();
  };
  options->music_Img = row("MusicSwitch", "MUSIC", -100, {112, 56}, [o] {
    if (o) o->MusicClicked();
  });
  options->sound_Img = row("SoundSwitch", "SOUND", -168, {112, 56}, [o] {
    if (o) o->SoundClicked();
  });
  UiFactory::Label(*settings, "SteeringLabel", P{{0.0f, 1.0f}, {60, -240}, {480, 40}}, "STEERING",
                   26, kGold)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  options->tilt_Img = row("TiltBox", "TILT", -288, {56, 56}, [o] {
    if (o) o->CheckBoxClicked("tilt");
  });
  options->button_Img = row("ButtonsBox", "BUTTONS", -356, {56, 56}, [o] {
    if (o) o->CheckBoxClicked("buttons");
  });
  // Whether tilting can steer here (a phone) or falls back to dragging.
  options->tiltNote = UiFactory::Label(*settings, "TiltNote", P{{0.5f, 1.0f}, {0, -412}, {540, 40}},
                                       "", 20, {0.75f, 0.78f, 0.85f, 1.0f});
  UiFactory::Button(
      *settings, "ControlsButton", P{{0.5f, 1.0f}, {0, -474}, {300, 60}}, "CONTROLS", [settings] {
        auto* keys = settings->transform().parent()->Find("ControlsPanel");
        if (auto* panel = keys ? keys->gameObject().GetComponent<ControlsPanel>() : nullptr)
          panel->Open();
      });
  UiFactory::Button(
      *settings, "SettingsBack", P{{0.5f, 0.0f}, {0, 24}, {220, 60}}, "BACK",
      [o, m] {
        if (o) o->BackPressed();
        if (m) m->SettingsPanel(false);
      },
      kGrey);
  settings->SetActive(false);
  BuildControls(*canvas, *settings);
}

// The exit confirmation, above everything.
void BuildExitPanel(cs::GameObject* canvas, MainMenuManager* menu) {
  cs::Ref<MainMenuManager> m = menu;
  cs::GameObject* exitCard = nullptr;
  cs::GameObject* exit = Popup(*canvas, "ExitPanel", {620, 300}, &exitCard);
  menu->exitPanel = exit;
  UiFactory::Label(*exitCard, "ExitQuestion", P{{0.5f, 1.0f}, {0, -40}, {580, 80}},
                   "DO YOU WANT TO EXIT?", 40, kGold);
  UiFactory::Button(
      *exitCard, "YesExit", P{{0.5f, 0.0f}, {130, 40}, {220, 70}}, "YES",
      [m] {
        if (m) m->YesExit();
      },
      UiFactory::kAnswerYes);
  UiFactory::Button(
      *exitCard, "NoExit", P{{0.5f, 0.0f}, {-130, 40}, {220, 70}}, "NO",
      [m] {
        if (m) m->NoExit();
      },
      UiFactory::kAnswerNo);
}
}  // namespace

void MainMenuScene::Build(cs::Scene& scene) {
  cs::Application& application = scene.engine().application();
  const RosterData roster = RosterDataLoader::Load(
      application.files(), RosterDataLoader::PathFor(application.dataRoot().Path()));

  SoundController::CreateIn(scene);
  // The first scene that makes the ad manager keeps it for the run; the
  // loading overlay is the template its load requests copy.
  AdsManager* ads = AdsManager::CreateIn(scene);
  ads->Loading = LoadingTemplate::Prefab();
  DialogBoxTemplate::AttachTo(*ads);
  // The rating prompt, once per run after the third completed level.
  scene.CreateGameObject("RateUsPrompt")->AddComponent<RateUsPrompt>();
  // The more-games catalogue: the first copy loads it and keeps it for the run.
  MoreGamesPanels::AttachTo(*scene.CreateGameObject("MoreGameData")->AddComponent<MoreGameData>());

  std::vector<cs::Ref<cs::GameObject>> models = BuildShowroom(scene, roster);
  auto* menu = scene.CreateGameObject("MainMenuManager")->AddComponent<MainMenuManager>();
  menu->openMoreGames = [engine = &scene.engine()] {
    return MoreGamesScreen::Open(*engine, MainMenuScene::kName);
  };
  cs::GameObject* canvas = UiFactory::Canvas(scene, "MenuCanvas");
  BuildTopBar(canvas, menu);
  BuildMainPanel(canvas, menu);
  BuildF1Shortcut(canvas, menu);
  BuildLevelGrid(canvas, menu);

  // The car screen: the figures on the left, the model in the middle.
  cs::GameObject* carScreen = UiFactory::Cover(*canvas, "CarSelection", kClear);
  carScreen->GetComponent<cs::Image>()->raycastTarget = false;
  auto* cars = carScreen->AddComponent<CarSelectionUI>();
  menu->carSelectionUI = carScreen;
  cars->cars = models;
  cars->carDetails = CarSelectionUI::DetailsFor(roster);
  BuildCarCard(carScreen, cars, menu);
  // The showroom (and its STICKERS row) before the chooser and the pop-ups,
  // so that their shades lie over the row as over PLAY.
  MenuShowcaseBuilder::Build(scene, models, *carScreen);
  const SteeringParts steering = BuildSteeringChooser(carScreen, cars);
  BuildCarPopups(carScreen, cars);
  carScreen->SetActive(false);
  FitTopRowsToPortrait(*canvas);

  BuildSettings(canvas, menu);
  BuildExitPanel(canvas, menu);

  // The intro plays before the menu's canvas shows on the first visit.
  IntroBuilder::Build(scene, canvas);

  if (RunOptions::Of(scene.engine()).autoplay != RunOptions::Autoplay::Off) {
    auto* autoplay = scene.CreateGameObject("MenuAutoplay")->AddComponent<MenuAutoplay>();
    autoplay->levelCount = kLevelCount;
    autoplay->playButton = steering.play;
    autoplay->steeringChooser = steering.steering;
  }
}

}  // namespace curbside
