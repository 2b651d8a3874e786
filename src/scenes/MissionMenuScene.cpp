/*
 * Assembles the mission menu in one pass: a 3D showroom with the vehicles, and over it a canvas
 * with the hub, the level screen, the vehicle and paint screen and the dialogs. Each Build helper
 * makes its objects, fills in the fields of the component that runs that screen and hands back the
 * few handles that Build must connect. Button handlers hold Refs, which they test before use, so a
 * click does nothing once its target is gone. Build order matters, as later siblings are drawn
 * over earlier ones and some helpers need objects from those before.
 */
#include "scenes/MissionMenuScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/SoundController.h"
#include "frontend/CheckDailyBonuns.h"
#include "frontend/DailyBonusUiController.h"
#include "frontend/EnergySystem.h"
#include "frontend/FreeCashPanel.h"
#include "frontend/GameStatePanel.h"
#include "frontend/GenericPopUp.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuRun.h"
#include "frontend/MissionAutoplay.h"
#include "frontend/MissionReturn.h"
#include "frontend/PolicyPopUp.h"
#include "frontend/PolicyUI.h"
#include "frontend/PopUp.h"
#include "frontend/PurchasingPopUp.h"
#include "frontend/QuitUIController.h"
#include "frontend/Turntable.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/MissionEnergy.h"
#include "gameplay/MissionRecords.h"
#include "gameplay/data/MissionData.h"
#include "gameplay/data/MissionDataLoader.h"
#include "gameplay/data/RosterData.h"
#include "kit/Shapes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/FollowCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenPosition.h"
#include "promo/MoreGamesScreen.h"
#include "scenes/CarLook.h"
#include "scenes/GameDataCache.h"
#include "scenes/LoadingTemplate.h"
#include "scenes/MenuShowcaseBuilder.h"
#include "scenes/MissionVehicles.h"
#include "scenes/RunOptions.h"
#include "scenes/UiFactory.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
using P = UiFactory::Place;
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kCard = UiFactory::kCard;
constexpr glm::vec4 kGold = UiFactory::kGold;
constexpr glm::vec4 kGreen = UiFactory::kGreen;
constexpr glm::vec4 kRed = UiFactory::kRed;
constexpr glm::vec4 kBlue{0.13f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kGrey{0.35f, 0.38f, 0.45f, 1.0f};
constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.12f, 1.0f};
// The full-screen groups use this colour: such a cover is there to hold children, with nothing
// drawn itself.
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

// The mission vehicles (the fleet shared with the gameplay scene).
using VehicleLook = MissionVehicles::Look;
constexpr const auto& kVehicles = MissionVehicles::kAll;
// The paint shop's colours.
constexpr const auto& kPaints = MissionVehicles::kPaints;

// A tile picture of `size` pixels: a vertical blend from `top` to `bottom`
// inside a 4-pixel `border` (level looks; no picture files needed).
cs::Sprite Tile(const std::string& name, glm::ivec2 size, glm::vec4 top, glm::vec4 bottom,
                glm::vec4 border) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>();
  // Four bytes a pixel, red, green, blue and alpha, row by row from y = 0, which is the `top` end
  // of the blend.
  pixels->reserve(static_cast<std::size_t>(size.x * size.y * 4));
  auto byte = [](float v) {
    // Clamping comes first, because converting a float that doesn't fit in a byte is undefined.
    // The added 0.5 rounds to nearest: 0.55 becomes 140.75 and is cut to 140.
    return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  constexpr int kBorder = 4;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const bool edge =
          x < kBorder || y < kBorder || x >= size.x - kBorder || y >= size.y - kBorder;
      // The blend runs over the full height, border rows included, so at y = 59 of 118 the mix is
      // half and half.
      const glm::vec4 c = edge ? border : glm::mix(top, bottom, static_cast<float>(y) / size.y);
      for (int i = 0; i < 4; ++i) pixels->push_back(byte(c[i]));
    }
  return cs::Sprite::FromWholeImage(name, size.x, size.y, std::move(pixels));
}

// Returns the shade, which is the object to show, hide and hang the dialog's component on; `card`
// receives the panel that takes the contents. The pop-up is left active, so callers that want it
// closed at the start must hide it themselves.
cs::GameObject* Popup(cs::GameObject& parent, const std::string& name, glm::vec2 cardSize,
                      cs::GameObject** card) {
  cs::GameObject* shade = UiFactory::Cover(parent, name, kShade);
  *card = UiFactory::Panel(*shade, name + "Card", P{{0.5f, 0.5f}, {0, 0}, cardSize}, kCard);
  UiFactory::Picture(**card, name + "Stripe", P{{0.5f, 1.0f}, {0, 0}, {cardSize.x, 6}}, kGold);
  return shade;
}

// Makes `element` its parent's last child, drawn over its siblings.
void MoveToTop(cs::GameObject& element) {
  // Attaching again puts the element at the end of its parent's child list. The parent is read
  // first, since detaching loses it, and `false` both times leaves the local layout values as they
  // are.
  cs::Transform* parent = element.transform().parent();
  element.transform().SetParent(nullptr, false);
  element.transform().SetParent(parent, false);
}

// `at` is relative to `parent`, or to the scene when there is none. The object's name also names
// its material.
cs::GameObject* Box(cs::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size,
                    glm::vec4 color, Shape shape = Shape::Box, bool emissive = false,
                    cs::Transform* parent = nullptr) {
  cs::GameObject* go = scene.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(at);
  auto* look = go->AddComponent<cs::MeshRenderer>();
  Shapes::Set(*look, shape, size);
  look->SetMaterial({name, color, 0.4f, emissive});
  look->SetCastShadow(false);
  return go;
}

// What BuildShowroom hands on: the vehicles go to the vehicle screen, the props to the level
// screen's Mylevelarray, the viewpoints and the camera to the hub.
struct Showroom {
  std::vector<cs::Ref<cs::GameObject>> vehicles;
  std::vector<cs::Ref<cs::GameObject>> props;
  std::vector<cs::Ref<cs::GameObject>> viewpoints;
  cs::GameObject* camera = nullptr;
};

// The showroom: a floor, a backdrop wall with light strips, the turntable
// with one model per mission vehicle (one shown at a time), cones that
// mission mode 3 hides, the viewpoints and the menu camera. Figures go
// under "ShowroomCrowd" (a group on the floor round the turntable).
Showroom BuildShowroom(cs::Scene& scene) {
  Showroom room;
  // Centred at -0.1 and 0.2 thick, so the floor's surface is at y = 0, the level that the other
  // heights here start from.
  Box(scene, "ShowroomFloor", {0, -0.1f, 0}, {60, 0.2f, 60}, {0.16f, 0.17f, 0.21f, 1});
  Box(scene, "ShowroomBackdrop", {0, 8, 9}, {90, 16, 0.4f}, {0.09f, 0.11f, 0.18f, 1});
  // Neon bands along the backdrop and pillars framing the turntable.
  for (int i = 0; i < 2; ++i)
    Box(scene, "BackdropBand" + std::to_string(i), {0, 2.2f + 2.6f * i, 8.7f}, {90, 0.12f, 0.1f},
        i == 0 ? glm::vec4{0.35f, 0.75f, 1.0f, 1} : glm::vec4{1.0f, 0.8f, 0.2f, 1}, Shape::Box,
        true);
  // Pillars at x = -9, -3, 3 and 9, standing on the floor: 8 high with their centre at 4.
  for (int i = 0; i < 4; ++i)
    Box(scene, "BackdropPillar" + std::to_string(i), {-9.0f + 6.0f * i, 4, 8.5f}, {0.8f, 8, 0.6f},
        {0.16f, 0.19f, 0.28f, 1});
  Box(scene, "TurntableRing", {0, 0.02f, 0}, {7.4f, 0.06f, 7.4f}, kGold, Shape::Plane);
  // The top of this slab is at 0.08 + 0.08 = 0.16, the height given to the vehicles' group below.
  // Change both together.
  Box(scene, "Turntable", {0, 0.08f, 0}, {7.0f, 0.16f, 7.0f}, {0.28f, 0.3f, 0.36f, 1});
  cs::GameObject* turntable = scene.CreateGameObject("ShowroomVehicles");
  turntable->transform().SetPosition({0, 0.16f, 0});
  turntable->transform().SetEulerAngles({0, 145, 0});
  turntable->AddComponent<Turntable>();
  for (std::size_t i = 0; i < kVehicles.size(); ++i) {
    const VehicleLook& v = kVehicles[i];
    cs::GameObject* model =
        scene.CreateGameObject("MissionVehicle" + std::to_string(i), &turntable->transform());
    // On its wheels on the turntable.
    model->transform().SetLocalPosition({0, 0.45f, 0});
    auto* look = model->AddComponent<cs::MeshRenderer>();
    // Sets the renderer's offset too, which the parts and wheels below are placed by, so this must
    // come first.
    Shapes::Set(*look, Shape::CarBody, v.size, {0, 0.35f, 0});
    look->SetMaterial({std::string(v.name) + "Paint", glm::vec4(v.paint, 1.0f), 0.7f, false});
    // The class parts and wheels of the roster's look for the same kind of car.
    RosterData::Car kind;
    kind.name = v.lookName;
    kind.size = v.size;
    kind.body = v.paint;
    CarLook::AddParts(*model, kind, look->offset());
    CarLook::AddWheels(*model, kind, look->offset());
    // The vehicle screen shows vehicle 0 when it first opens; the hub shows
    // it on the turntable before that.
    model->SetActive(i == 0);
    // Entry i is vehicle i of kVehicles; the stats cards, the strip buttons and their locks are
    // built in the same order.
    room.vehicles.emplace_back(model);
  }
  cs::GameObject* crowd = scene.CreateGameObject("ShowroomCrowd");
  crowd->transform().SetPosition({0, 0, 0});
  // Dancers on an arc behind the turntable, in front of the backdrop.
  MenuShowcaseBuilder::AddShowroomCrowd(scene, {0, 0, 0}, 6.6f, 10, &crowd->transform());
  for (int i = 0; i < 4; ++i) {
    // The four cones stand at x = -4.5 and 4.5, z = 3 and -3; i = 1 gives (-4.5, -3). The y of
    // 0.35 is half their height.
    auto* cone = Box(scene, "ShowroomCone" + std::to_string(i),
                     {i < 2 ? -4.5f : 4.5f, 0.35f, i % 2 ? -3.0f : 3.0f}, {0.5f, 0.7f, 0.5f},
                     {1.0f, 0.45f, 0.05f, 1}, Shape::Cone);
    room.props.emplace_back(cone);
  }
  // 0: the hub, the car seen over the menu; 1: the mission view; 2: close
  // on the vehicle for the paint shop.
  const std::array<std::pair<glm::vec3, glm::vec3>, 3> views{{
      {{-0.9f, 2.6f, -9.0f}, {-0.9f, 0.9f, 0}},
      {{-6.5f, 5.5f, -8.0f}, {1.5f, 0.5f, 2.0f}},
      {{0.0f, 2.1f, -7.4f}, {0.0f, 0.5f, 0}},
  }};
  // The order is a contract with the callers: the vehicles button glides to index 2. Each view is
  // moved before it is aimed, as LookAt works from the current position.
  for (std::size_t i = 0; i < views.size(); ++i) {
    cs::GameObject* view = scene.CreateGameObject("Viewpoint" + std::to_string(i));
    view->transform().SetPosition(views[i].first);
    view->transform().LookAt(views[i].second);
    room.viewpoints.emplace_back(view);
  }
  room.camera = scene.CreateGameObject("MainCamera");
  room.camera->tag = "MainCamera";
  room.camera->AddComponent<cs::FollowCamera>();
  // Starts at viewpoint 0, so the hub is framed before any glide.
  room.camera->transform().SetPosition(views[0].first);
  room.camera->transform().LookAt(views[0].second);
  return room;
}

// Returns the value text, not the group, because that is what the hub keeps in totalScore and
// totalCash. It reads 0 until something writes to it.
cs::Text* Group(cs::GameObject& canvas, const std::string& name, P place,
                const std::string& caption, glm::vec4 captionColor) {
  auto* group = UiFactory::Panel(canvas, name, place, kShade);
  UiFactory::Label(*group, name + "Caption", P{{0.0f, 0.5f}, {14, 0}, {110, 50}}, caption, 20,
                   captionColor)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  auto* value =
      UiFactory::Label(*group, name + "Value", P{{1.0f, 0.5f}, {-14, 0}, {150, 50}}, "0", 30);
  value->alignment = cs::Text::Alignment::MiddleRight;
  return value;
}

// Energy on the left, score in the middle, the wallet on the right.
void BuildTopBar(cs::GameObject& canvas, UIController* hub) {
  auto* energy =
      UiFactory::Panel(canvas, "EnergyGroup", P{{0.0f, 1.0f}, {16, -14}, {330, 58}}, kShade);
  UiFactory::Label(*energy, "EnergyCaption", P{{0.0f, 0.5f}, {14, 0}, {110, 50}}, "ENERGY", 20,
                   kGreen)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  // The dark back is 186 by 24 and the fill 182 by 20, set 2 further in, which leaves an even rim
  // of 2 round the fill.
  UiFactory::Picture(*energy, "EnergyBack", P{{1.0f, 0.5f}, {-14, 0}, {186, 24}},
                     {0.12f, 0.14f, 0.18f, 1});
  auto* fill =
      UiFactory::Picture(*energy, "EnergyFill", P{{1.0f, 0.5f}, {-16, 0}, {182, 20}}, kGreen);
  // Horizontal fill lets the bar shorten by its fill amount without resizing the picture.
  fill->fillMethod = cs::Image::FillMethod::Horizontal;
  auto* bar = energy->AddComponent<EnergySystem>();
  bar->filler = fill;
  bar->pointsText =
      UiFactory::Label(*energy, "EnergyPoints", P{{1.0f, 0.5f}, {-16, 0}, {182, 22}}, "", 16);
  hub->totalScore =
      Group(canvas, "ScoreGroup", P{{0.5f, 1.0f}, {0, -14}, {300, 58}}, "SCORE", kGold);
  hub->totalCash =
      Group(canvas, "CashGroup", P{{1.0f, 1.0f}, {-16, -14}, {300, 58}}, "CASH", kGold);
}

// Buttons that Build, or the autoplay, still has to reach after the hub is made. `vehicles` and
// `mainMenu` are created with an empty action; Build gives them one once the vehicle screen
// exists.
struct HubParts {
  cs::GameObject* panel = nullptr;
  std::array<cs::Button*, 3> modes{};
  cs::Button* vehicles = nullptr;
  cs::Button* mainMenu = nullptr;
  cs::Button* dailyBonus = nullptr;
  cs::Button* freeCash = nullptr;
};

// The mission-mode cards (which slide in from the left) and the hub's
// buttons. The cards' tween is the hub's missionModeAnim.
HubParts BuildHubPanel(cs::GameObject& canvas, UIController* hub, cs::GameObject* levelPanel) {
  cs::Ref<UIController> h = hub;
  cs::Ref<cs::GameObject> lp = levelPanel;
  HubParts parts;
  cs::GameObject* panel = UiFactory::Cover(canvas, "HubPanel", kClear);
  // The cover fills the screen, so as a click target it would swallow clicks meant for what lies
  // under it.
  panel->GetComponent<cs::Image>()->raycastTarget = false;
  parts.panel = panel;
  auto* modes = UiFactory::Panel(*panel, "ModePanel", P{{0.0f, 0.5f}, {40, 10}, {440, 470}}, kCard);
  UiFactory::Picture(*modes, "ModeStripe", P{{0.5f, 1.0f}, {0, 0}, {440, 6}}, kGold);
  UiFactory::Label(*modes, "ModeTitle", P{{0.5f, 1.0f}, {0, -18}, {420, 60}}, "MISSIONS", 46,
                   kGold);
  auto* slide = modes->AddComponent<cs::TweenPosition>();
  // The panel is 440 wide, so x = -520 puts its right edge at -80, off the left of the screen. The
  // end point must match the place given to the panel above.
  slide->from = {-520, 10, 0};
  slide->to = {40, 10, 0};
  slide->duration = 0.45f;
  slide->method = cs::Easing::Type::EaseOutBack;
  hub->missionModeAnim.emplace_back(slide);
  const std::array<std::pair<const char*, glm::vec4>, 3> cards{{
      {"MODE 1  TAXI FARES", kBlue},
      {"MODE 2  RUSH HOUR", {0.55f, 0.3f, 0.9f, 1.0f}},
      {"MODE 3  PRECISION", {0.9f, 0.3f, 0.35f, 1.0f}},
  }};
  // Modes count from 1, array entries from 0. The cards start at y = -100, -218 and -336, which
  // leaves 18 between them.
  for (int m = 1; m <= 3; ++m) {
    auto* b = UiFactory::Button(
        *modes, "MissionMode" + std::to_string(m),
        P{{0.5f, 1.0f}, {0, -100.0f - 118.0f * (m - 1)}, {390, 100}}, cards[m - 1].first,
        [h, lp, m] {
          if (!h) return;
          // The mode is set before the level panel is activated, so the panel comes up for the
          // mode that was clicked.
          h->PressedMissionMode(m);
          h->PlayTweenAnim(1);
          if (lp) {
            lp->SetActive(true);
            // Rewinding first makes the panel slide in on each click; a tween that has already run
            // would otherwise start from its end.
            if (auto* in = lp->GetComponent<cs::TweenPosition>()) {
              in->ResetToBeginning();
              in->PlayForward();
            }
          }
        },
        cards[m - 1].second);
    b->gameObject().GetComponentInChildren<cs::Text>()->fontSize = 28;
    parts.modes[m - 1] = b;
  }
  // The right column: the shops and rewards.
  parts.vehicles =
      UiFactory::Button(*panel, "VehiclesButton", P{{1.0f, 0.5f}, {-40, 130}, {300, 84}},
                        "VEHICLES & PAINT", {}, kGreen);
  parts.vehicles->gameObject().GetComponentInChildren<cs::Text>()->fontSize = 28;
  parts.dailyBonus = UiFactory::Button(
      *panel, "DailyBonusButton", P{{1.0f, 0.5f}, {-40, 30}, {300, 74}}, "DAILY BONUS",
      [h] {
        if (h) h->DailyBonusBtnClicked();
      },
      kOrange);
  parts.freeCash = UiFactory::Button(
      *panel, "FreeCashButton", P{{1.0f, 0.5f}, {-40, -60}, {300, 74}}, "FREE CASH",
      [h] {
        if (h) h->FreeCashBtnClicked();
      },
      kOrange);
  // The bottom row.
  parts.mainMenu = UiFactory::Button(*panel, "MainMenuButton", P{{0.0f, 0.0f}, {24, 20}, {220, 64}},
                                     "MAIN MENU", {}, kGrey);
  // Holding a member function pointer lets one loop build all three buttons.
  struct Small {
    const char* name;
    const char* caption;
    void (UIController::*action)();
    glm::vec4 color;
  };
  const std::array<Small, 3> row{{
      {"SettingsButton", "SETTINGS", &UIController::SettingBtnClicked, kGrey},
      {"RateUsButton", "RATE US", &UIController::RateUsBtn, kGrey},
      {"MoreGamesButton", "MORE GAMES", &UIController::MoreGameBtnClicked, kBlue},
  }};
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Copied out of the row so that the handler owns its copy; the array is gone when the click
    // comes.
    auto action = row[i].action;
    // The row fills leftwards from the right: x = -264, -480 and -696, with 16 between the
    // 200-wide buttons.
    UiFactory::Button(
        *panel, row[i].name, P{{1.0f, 0.0f}, {-264.0f - 216.0f * i, 20}, {200, 64}}, row[i].caption,
        [h, action] {
          if (h) (h.Get()->*action)();
        },
        row[i].color);
  }
  return parts;
}

// The mission level screen: ten tiles with star marks, the objective lines,
// PLAY and BACK. It sits 440 units right of the screen's right edge until a
// mission mode slides it in.
cs::GameObject* BuildLevelPanel(cs::GameObject& canvas, LevelSelection** screen) {
  auto* panel =
      UiFactory::Panel(canvas, "MissionLevelPanel",
                       P{{1.0f, 0.5f}, {LevelSelection::kPanelAwayX, -12}, {1080, 480}}, kCard);
  auto* rt = panel->GetComponent<cs::RectTransform>();
  // The position now refers to the left edge. At x = -1180 the left edge is 1180 in from the
  // screen's right side, and with a width of 1080 the right edge is 100 in.
  rt->pivot = {0.0f, 0.5f};
  auto* in = panel->AddComponent<cs::TweenPosition>();
  in->from = {LevelSelection::kPanelAwayX, -12, 0};
  in->to = {-1180, -12, 0};
  in->duration = 0.4f;
  in->method = cs::Easing::Type::EaseOutCubic;
  // Left off so that the panel stays outside the screen; a mode button rewinds and plays the
  // tween.
  in->SetEnabled(false);
  auto* levels = panel->AddComponent<LevelSelection>();
  cs::Ref<LevelSelection> ls = levels;
  *screen = levels;
  levels->LevelUIPanel = panel;
  UiFactory::Picture(*panel, "LevelStripe", P{{0.5f, 1.0f}, {0, 0}, {1080, 6}}, kGold);
  UiFactory::Label(*panel, "LevelTitle", P{{0.0f, 1.0f}, {30, -14}, {520, 60}}, "SELECT LEVEL", 42,
                   kGold)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  const glm::ivec2 tile{140, 118};
  levels->LevelImgList = {
      Tile("MissionLevelLookA", tile, {0.2f, 0.6f, 1.0f, 1}, {0.08f, 0.3f, 0.7f, 1},
           {0.6f, 0.85f, 1, 1}),
      Tile("MissionLevelLookB", tile, {0.25f, 0.85f, 0.55f, 1}, {0.08f, 0.45f, 0.3f, 1},
           {0.6f, 1, 0.8f, 1}),
      Tile("MissionLevelLookC", tile, {0.75f, 0.45f, 1.0f, 1}, {0.4f, 0.15f, 0.65f, 1},
           {0.9f, 0.75f, 1, 1}),
      Tile("MissionLevelLocked", tile, {0.3f, 0.32f, 0.38f, 1}, {0.18f, 0.19f, 0.24f, 1},
           {0.4f, 0.42f, 0.48f, 1}),
  };
  for (int n = 1; n <= LevelSelection::kLevels; ++n) {
    // Two rows of five: level 7 gets column 1, row 1, and so x = 190, y = -240.
    const int col = (n - 1) % 5, row = (n - 1) / 5;
    auto* b = UiFactory::Button(
        *panel, "MissionLevel" + std::to_string(n),
        P{{0.0f, 1.0f}, {40.0f + 150.0f * col, -90.0f - 150.0f * row}, {tile.x, tile.y}},
        std::to_string(n),
        [ls, n] {
          if (ls) ls->LevelsClick(n);
        },
        {1, 1, 1, 1});
    // Fetched before the LOCKED label is added, so the search finds the number and not that label.
    auto* caption = b->gameObject().GetComponentInChildren<cs::Text>();
    caption->fontSize = 44;
    caption->GetComponent<cs::RectTransform>()->SetAnchoredPosition({0, 12});
    // Shown while the level is locked, where its stars would be.
    UiFactory::Label(b->gameObject(), "Lock", P{{0.5f, 0.0f}, {0, 14}, {130, 26}}, "LOCKED", 20,
                     {0.6f, 0.62f, 0.68f, 1})
        ->raycastTarget = false;
    LevelSelection::Stars stars;
    stars.name = "Level " + std::to_string(n);
    // Marks 0, 1 and 2 sit at x = -30, 0 and 30. They start hidden and are listed from left to
    // right.
    for (int s = 0; s < LevelSelection::kMaxStars; ++s) {
      auto* mark = UiFactory::Picture(b->gameObject(), "Star" + std::to_string(s + 1),
                                      P{{0.5f, 0.0f}, {-30.0f + 30.0f * s, 12}, {22, 22}}, kGold);
      mark->raycastTarget = false;
      mark->gameObject().SetActive(false);
      stars.totalStar.emplace_back(&mark->gameObject());
    }
    // Both lists grow by one a level, so entry n - 1 is level n in each. The lucky-level listeners
    // count on this too.
    levels->levelwiseStars.push_back(std::move(stars));
    levels->levelList.emplace_back(&b->gameObject());
  }
  auto* objectives = UiFactory::Panel(*panel, "Objectives", P{{1.0f, 1.0f}, {-30, -90}, {270, 268}},
                                      {0.05f, 0.07f, 0.11f, 0.9f});
  UiFactory::Label(*objectives, "ObjectivesTitle", P{{0.5f, 1.0f}, {0, -8}, {250, 40}},
                   "OBJECTIVES", 26, kGold);
  // Starting texts only. Build sets objectivesFor, which supplies the lines of the chosen mission.
  const std::array<const char*, 3> lines{"Park inside the bay", "Beat the clock", "Don't crash"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* line = UiFactory::Label(*objectives, "Objective" + std::to_string(i + 1),
                                  P{{0.0f, 1.0f}, {16, -60.0f - 62.0f * i}, {240, 50}},
                                  std::string("- ") + lines[i], 22);
    line->alignment = cs::Text::Alignment::MiddleLeft;
    line->gameObject().SetActive(false);
    levels->totalObjectivesList.emplace_back(&line->gameObject());
  }
  auto* play = UiFactory::Button(
      *panel, "MissionPlayButton", P{{1.0f, 0.0f}, {-30, 24}, {270, 76}}, "PLAY",
      [ls] {
        if (ls) ls->PlayBtnClicked();
      },
      kGreen);
  // Starts hidden; LevelSelection gets the object in playBtn to control it.
  play->gameObject().SetActive(false);
  levels->playBtn = &play->gameObject();
  UiFactory::Button(
      *panel, "MissionLevelBack", P{{0.0f, 0.0f}, {40, 24}, {200, 64}}, "BACK",
      [ls] {
        if (ls) ls->BackBtnClicked();
      },
      kGrey);
  return panel;
}

// Handles out of the vehicle screen. Build uses `ui` for the hub's VEHICLES button; the others
// serve the autoplay, which is given the same buttons a player uses.
struct VehicleParts {
  VehicleSelection* screen = nullptr;
  cs::GameObject* ui = nullptr;
  cs::Button* back = nullptr;
  cs::Button* buy = nullptr;
  cs::Button* yes = nullptr;
  std::vector<cs::Button*> colorBuy;
  std::vector<cs::Button*> colorPick;
  cs::Button* next = nullptr;
};

// The purchase dialog, under the vehicle screen.
void BuildPurchaseDialog(cs::GameObject& ui, VehicleSelection* screen, VehicleParts& parts) {
  cs::GameObject* card = nullptr;
  cs::GameObject* dialog = Popup(ui, "PurchaseDialog", {620, 320}, &card);
  dialog->SetActive(false);
  auto* purchase = dialog->AddComponent<PurchasingPopUp>();
  cs::Ref<PurchasingPopUp> pp = purchase;
  purchase->title =
      UiFactory::Label(*card, "PurchaseTitle", P{{0.5f, 1.0f}, {0, -24}, {580, 56}}, "", 40, kGold);
  purchase->msg =
      UiFactory::Label(*card, "PurchaseMessage", P{{0.5f, 0.5f}, {0, 20}, {580, 80}}, "", 26);
  // YES spans x = 20 to 240 and the OK button below spans -110 to 110, so they overlap.
  // PurchasingPopUp gets all three buttons and can show either the YES and NO pair or OK alone.
  parts.yes = UiFactory::Button(
      *card, "PurchaseYes", P{{0.5f, 0.0f}, {130, 30}, {220, 70}}, "YES",
      [pp] {
        if (pp) pp->YesBtnClicked();
      },
      UiFactory::kAnswerYes);
  purchase->yesBtn = &parts.yes->gameObject();
  purchase->noBtn = &UiFactory::Button(
                         *card, "PurchaseNo", P{{0.5f, 0.0f}, {-130, 30}, {220, 70}}, "NO",
                         [pp] {
                           if (pp) pp->NoBtnClicked();
                         },
                         UiFactory::kAnswerNo)
                         ->gameObject();
  purchase->backBtn = &UiFactory::Button(
                           *card, "PurchaseBack", P{{0.5f, 0.0f}, {0, 30}, {220, 70}}, "OK",
                           [pp] {
                             if (pp) pp->BackBtnClicked();
                           },
                           kGrey)
                           ->gameObject();
  // The screen gets the whole dialog, shade included, so activating this one object opens it.
  screen->purchasingPopUp = dialog;
}

// The generic pop-up of the energy buttons: its main button brings the
// vehicle strip back.
cs::Prefab EnergyPopUp() {
  // The lambda builds a fresh copy under the given root each time the prefab is instantiated, so
  // the button's Ref belongs to that copy's own pop-up.
  return cs::Prefab{
      "EnergyPopUp", [](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        // Anchors at both corners with a zero size difference make the root fill its parent.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        root.AddComponent<cs::Image>()->color = kShade;
        auto* card =
            UiFactory::Panel(root, "EnergyCard", P{{0.5f, 0.5f}, {0, 0}, {600, 300}}, kCard);
        auto* popUp = root.AddComponent<GenericPopUp>();
        cs::Ref<GenericPopUp> g = popUp;
        popUp->title = UiFactory::Label(*card, "EnergyTitle", P{{0.5f, 1.0f}, {0, -24}, {560, 56}},
                                        "", 40, kGreen);
        popUp->msg =
            UiFactory::Label(*card, "EnergyMessage", P{{0.5f, 0.5f}, {0, 16}, {560, 80}}, "", 24);
        auto* ok =
            UiFactory::Button(*card, "EnergyOk", P{{0.5f, 0.0f}, {0, 28}, {220, 70}}, "", [g] {
              if (g) g->ButtonCLicked();
            });
        // The button is made without a caption; InitPopUp is given the text for it.
        popUp->btnText = ok->gameObject().GetComponentInChildren<cs::Text>();
      }};
}

// The vehicle and paint screen: stats on the left, the paint shop on the
// right, arrows, the lock over the vehicle, the strip of vehicles with
// their locks, BUY, CONTINUE, BACK and the energy buttons.
VehicleParts BuildVehicleScreen(cs::GameObject& canvas, const Showroom& room, UIController* hub,
                                cs::GameObject* hubPanel) {
  VehicleParts parts;
  cs::GameObject* ui = UiFactory::Cover(canvas, "VehicleScreen", kClear);
  ui->GetComponent<cs::Image>()->raycastTarget = false;
  parts.ui = ui;
  auto* screen = ui->AddComponent<VehicleSelection>();
  cs::Ref<VehicleSelection> vs = screen;
  parts.screen = screen;
  // Both lists name the same objects: here a vehicle's body is its own root, which holds the
  // renderer.
  screen->vehicleList = room.vehicles;
  screen->vehicleBodyList = room.vehicles;
  screen->vehicleSelection_UI = ui;
  // Both fields hold the hub panel here, so whatever the screen does to either one happens to the
  // hub panel.
  screen->mainCam = hubPanel;
  screen->loadingPanel = hubPanel;
  // Same order as kPaints, so index c in the buttons below picks the same paint.
  for (const auto& [name, color] : kPaints) screen->vehicleColorList.push_back({name, color, 0.7f});

  // Stats, one card per vehicle.
  for (std::size_t i = 0; i < kVehicles.size(); ++i) {
    const VehicleLook& v = kVehicles[i];
    // The cards share one place on the left, so just one should be visible at a time. StatsList
    // follows the order of the vehicles.
    auto* card = UiFactory::Panel(*ui, "VehicleStats" + std::to_string(i),
                                  P{{0.0f, 0.5f}, {24, 40}, {300, 300}}, kCard);
    UiFactory::Picture(*card, "StatsStripe", P{{0.5f, 1.0f}, {0, 0}, {300, 6}}, kGold);
    UiFactory::Label(*card, "VehicleName", P{{0.5f, 1.0f}, {0, -16}, {280, 56}}, v.name, 42);
    const std::array<std::pair<const char*, int>, 3> figures{
        {{"SPEED", v.speed}, {"HANDLING", v.handling}, {"FUEL", v.fuel}}};
    for (std::size_t f = 0; f < figures.size(); ++f) {
      // Three rows 64 apart, at y = -96, -160 and -224, each with its bar 30 below the caption.
      const float y = -96.0f - 64.0f * f;
      UiFactory::Label(*card, std::string(figures[f].first) + "Caption",
                       P{{0.0f, 1.0f}, {18, y}, {260, 28}}, figures[f].first, 20, kGold)
          ->alignment = cs::Text::Alignment::MiddleLeft;
      UiFactory::Picture(*card, std::string(figures[f].first) + "Back",
                         P{{0.0f, 1.0f}, {18, y - 30}, {264, 14}}, {0.15f, 0.17f, 0.22f, 1});
      auto* bar = UiFactory::Picture(*card, std::string(figures[f].first) + "Bar",
                                     P{{0.0f, 1.0f}, {18, y - 30}, {264, 14}}, kGreen);
      bar->fillMethod = cs::Image::FillMethod::Horizontal;
      // Figures are out of 100: 75 fills three quarters of the bar.
      bar->SetFillAmount(figures[f].second / 100.0f);
    }
    screen->StatsList.emplace_back(card);
  }

  // The paint shop.
  auto* paint = UiFactory::Panel(*ui, "PaintShop", P{{1.0f, 0.5f}, {-24, -8}, {250, 420}}, kCard);
  UiFactory::Picture(*paint, "PaintStripe", P{{0.5f, 1.0f}, {0, 0}, {250, 6}}, kGold);
  UiFactory::Label(*paint, "PaintTitle", P{{0.5f, 1.0f}, {0, -14}, {230, 50}}, "PAINT", 36, kGold);
  for (std::size_t i = 0; i < kPaints.size(); ++i) {
    const int c = static_cast<int>(i);
    const float y = -78.0f - 66.0f * i;
    auto* pick = UiFactory::Button(
        *paint, std::string("Paint") + kPaints[i].first, P{{0.0f, 1.0f}, {20, y}, {56, 56}}, "",
        [vs, c] {
          if (vs) vs->ColorClicked(c);
        },
        kPaints[i].second);
    screen->ColorList.emplace_back(pick);
    parts.colorPick.push_back(pick);
    UiFactory::Label(*paint, std::string("PaintName") + kPaints[i].first,
                     P{{0.0f, 1.0f}, {86, y}, {150, 28}}, kPaints[i].first, 20)
        ->alignment = cs::Text::Alignment::MiddleLeft;
    // The price is read from the screen's own list by paint index, so colorPriceList needs an
    // entry for each of kPaints. The caption is fixed here and doesn't follow later changes of the
    // list.
    auto* buy = UiFactory::Button(
        *paint, std::string("BuyPaint") + kPaints[i].first,
        P{{0.0f, 1.0f}, {86, y - 26}, {140, 30}},
        "BUY " + std::to_string(screen->colorPriceList[i]),
        [vs, c] {
          if (vs) vs->ColorBuyBtnClicked(c);
        },
        kOrange);
    buy->gameObject().GetComponentInChildren<cs::Text>()->fontSize = 18;
    // ColorList and ColorBtnList stay in step, one entry a paint, so an index finds both the
    // swatch and its BUY button.
    screen->ColorBtnList.emplace_back(&buy->gameObject());
    parts.colorBuy.push_back(buy);
  }

  // Browsing and the lock.
  UiFactory::Button(
      *ui, "VehiclePrevious", P{{0.5f, 0.5f}, {-330, 40}, {76, 76}}, "<",
      [vs] {
        if (vs) vs->ArrowBtnClicked("Left");
      },
      kGrey);
  parts.next = UiFactory::Button(
      *ui, "VehicleNext", P{{0.5f, 0.5f}, {330, 40}, {76, 76}}, ">",
      [vs] {
        if (vs) vs->ArrowBtnClicked("Right");
      },
      kGrey);
  auto* lock = UiFactory::Panel(*ui, "VehicleCenterLock", P{{0.5f, 0.5f}, {0, 200}, {240, 60}},
                                {0.05f, 0.05f, 0.08f, 0.85f});
  UiFactory::Label(*lock, "CenterLockText", P{{0.5f, 0.5f}, {0, 0}, {230, 56}}, "LOCKED", 34, kRed);
  screen->vehicle_CenterLock = lock;

  // The strip of vehicles.
  auto* strip = UiFactory::Panel(*ui, "VehicleStrip", P{{0.5f, 0.0f}, {0, 104}, {640, 84}}, kShade);
  // Kept by the screen because the energy buttons hide the strip when they open their pop-up.
  screen->carsPanel = strip;
  for (std::size_t i = 0; i < kVehicles.size(); ++i) {
    const int v = static_cast<int>(i);
    // Six 96-wide buttons fit: the sixth starts at 10 + 525 = 535 and ends at 631 of 640. A
    // seventh would run over the edge.
    auto* b = UiFactory::Button(
        *strip, "StripVehicle" + std::to_string(i),
        P{{0.0f, 0.5f}, {10.0f + 105.0f * i, 0}, {96, 68}}, kVehicles[i].name,
        [vs, v] {
          if (vs) vs->DirectVehicleShow(v);
        },
        glm::vec4(kVehicles[i].paint * 0.8f, 1.0f));
    b->gameObject().GetComponentInChildren<cs::Text>()->fontSize = 17;
    auto* lockIcon = UiFactory::Cover(b->gameObject(), "StripLock", {0.02f, 0.02f, 0.04f, 0.7f});
    // Clicks pass through the lock to the button, so DirectVehicleShow is still called for a
    // locked vehicle.
    lockIcon->GetComponent<cs::Image>()->raycastTarget = false;
    UiFactory::Label(*lockIcon, "StripLockText", P{{0.5f, 0.0f}, {0, 4}, {90, 22}}, "LOCKED", 15,
                     kGrey);
    screen->vehicle_LowerLockList.emplace_back(lockIcon);
  }

  // BUY with its price, CONTINUE, BACK.
  parts.buy = UiFactory::Button(
      *ui, "VehicleBuy", P{{0.5f, 0.0f}, {0, 20}, {260, 72}}, "",
      [vs] {
        if (vs) vs->vehicleBuyBtnClicked();
      },
      kOrange);
  UiFactory::Label(parts.buy->gameObject(), "VehicleBuyCaption",
                   P{{0.0f, 0.5f}, {20, 0}, {100, 60}}, "BUY", 32)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  // This must find the button's own empty caption, made before the BUY label, and not that label.
  // It then serves as the price, moved to the right.
  auto* price = parts.buy->gameObject().GetComponentInChildren<cs::Text>();
  price->alignment = cs::Text::Alignment::MiddleRight;
  price->GetComponent<cs::RectTransform>()->SetAnchoredPosition({-20, 0});
  screen->vehicleBuy_txt = price;
  screen->buyBtn = &parts.buy->gameObject();
  screen->continueBtn = UiFactory::Button(
      *ui, "VehicleContinue", P{{1.0f, 0.0f}, {-24, 20}, {250, 72}}, "CONTINUE",
      [vs] {
        if (vs) vs->ContinueBtnClicked();
      },
      kGreen);
  parts.back = UiFactory::Button(
      *ui, "VehicleBack", P{{0.0f, 0.0f}, {24, 20}, {200, 64}}, "BACK",
      [vs] {
        if (vs) vs->BackBtnClicked();
      },
      kGrey);
  // Energy: the cue, then the generic pop-up over the strip.
  cs::Ref<cs::GameObject> canvasRef = &canvas;
  // Makes the handler for one energy button. The method pointer and the message are copied into
  // it; the message is a bare pointer, so pass a string literal, which lives as long as the
  // program.
  auto energy = [vs, canvasRef](void (VehicleSelection::*action)(), const char* message) {
    return [vs, canvasRef, action, message] {
      if (!vs || !canvasRef) return;
      (vs.Get()->*action)();
      // The strip is hidden first; the pop-up goes under the canvas and not under this screen, so
      // it lies over the whole menu.
      if (vs->carsPanel) vs->carsPanel->SetActive(false);
      cs::GameObject* popUp = vs->Instantiate(EnergyPopUp(), &canvasRef->transform());
      if (auto* g = popUp->GetComponent<GenericPopUp>()) g->InitPopUp("ENERGY", message, "OK");
    };
  };
  UiFactory::Button(*ui, "WatchVideoEnergy", P{{0.0f, 1.0f}, {24, -90}, {300, 50}},
                    "WATCH VIDEO: +ENERGY",
                    energy(&VehicleSelection::WatchVideoGetEnergy,
                           "No video is ready right now. Try again later."),
                    kBlue)
      ->gameObject()
      .GetComponentInChildren<cs::Text>()
      ->fontSize = 20;
  UiFactory::Button(
      *ui, "UnlimitedEnergy", P{{1.0f, 1.0f}, {-24, -90}, {250, 50}}, "UNLIMITED ENERGY",
      energy(&VehicleSelection::UnlimitedEnergyClicked, "Unlimited energy is coming soon."), kBlue)
      ->gameObject()
      .GetComponentInChildren<cs::Text>()
      ->fontSize = 20;

  // A message pop-up, closed by BackBtnPopUp.
  cs::GameObject* msgCard = nullptr;
  cs::GameObject* msg = Popup(*ui, "VehicleMessage", {600, 280}, &msgCard);
  auto* message = msg->AddComponent<PopUp>();
  message->title_txt = UiFactory::Label(*msgCard, "MessageTitle",
                                        P{{0.5f, 1.0f}, {0, -24}, {560, 56}}, "", 38, kGold);
  message->msg_txt =
      UiFactory::Label(*msgCard, "MessageText", P{{0.5f, 0.5f}, {0, 14}, {560, 80}}, "", 24);
  message->btn_txt =
      UiFactory::Button(*msgCard, "MessageOk", P{{0.5f, 0.0f}, {0, 26}, {200, 64}}, "OK",
                        [vs] {
                          if (vs) vs->BackBtnPopUp();
                        })
          ->gameObject()
          .GetComponentInChildren<cs::Text>();
  msg->SetActive(false);
  screen->MsgPopUp = msg;

  // Built last, so the purchase dialog is drawn over the rest of the vehicle screen.
  BuildPurchaseDialog(*ui, screen, parts);
  (void)hub;
  return parts;
}

// The privacy pop-up template: the policy page and the agree control.
cs::Prefab PrivacyPopUp() {
  return cs::Prefab{
      "PrivacyPopUp", [](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        root.AddComponent<cs::Image>()->color = {0, 0, 0, 0.7f};
        // Sits on the root, so it goes with the pop-up when that is destroyed; both buttons act on
        // this instance.
        auto* policy = root.AddComponent<PolicyUI>();
        cs::Ref<PolicyUI> p = policy;
        auto* card =
            UiFactory::Panel(root, "PrivacyCard", P{{0.5f, 0.5f}, {0, 0}, {680, 340}}, kCard);
        UiFactory::Picture(*card, "PrivacyStripe", P{{0.5f, 1.0f}, {0, 0}, {680, 6}}, kGold);
        UiFactory::Label(*card, "PrivacyTitle", P{{0.5f, 1.0f}, {0, -24}, {640, 56}},
                         "YOUR PRIVACY", 40, kGold);
        UiFactory::Label(*card, "PrivacyText", P{{0.5f, 0.5f}, {0, 20}, {620, 100}},
                         "We use your data to keep the game free. Read our privacy "
                         "policy to see how.",
                         24);
        UiFactory::Button(
            *card, "PrivacyPolicy", P{{0.5f, 0.0f}, {-150, 30}, {260, 70}}, "PRIVACY POLICY",
            [p] {
              if (p) p->PrivacyPolicyBtn();
            },
            UiFactory::kAnswerNo)
            ->gameObject()
            .GetComponentInChildren<cs::Text>()
            ->fontSize = 24;
        UiFactory::Button(
            *card, "PrivacyAgree", P{{0.5f, 0.0f}, {150, 30}, {260, 70}}, "AGREE",
            [p] {
              if (p) p->AgreeBtn();
            },
            UiFactory::kAnswerYes);
      }};
}

// The quit dialog and the settings card.
void BuildDialogs(cs::GameObject& canvas, cs::GameObject& hubPanel, UIController* hub) {
  cs::Ref<UIController> h = hub;
  cs::GameObject* quitCard = nullptr;
  cs::GameObject* quit = Popup(canvas, "QuitDialog", {620, 300}, &quitCard);
  auto* q = quit->AddComponent<QuitUIController>();
  cs::Ref<QuitUIController> qr = q;
  // The dialog's object is kept beside its component because NO has to hide it after NoPressed has
  // run.
  cs::Ref<cs::GameObject> quitRef = quit;
  UiFactory::Label(*quitCard, "QuitQuestion", P{{0.5f, 1.0f}, {0, -44}, {580, 80}},
                   "DO YOU WANT TO QUIT?", 40, kGold);
  UiFactory::Button(
      *quitCard, "QuitYes", P{{0.5f, 0.0f}, {130, 40}, {220, 70}}, "YES",
      [qr] {
        if (qr) qr->YesPressed();
      },
      UiFactory::kAnswerYes);
  UiFactory::Button(
      *quitCard, "QuitNo", P{{0.5f, 0.0f}, {-130, 40}, {220, 70}}, "NO",
      [qr, quitRef] {
        if (qr) qr->NoPressed();
        if (quitRef) quitRef->SetActive(false);
      },
      UiFactory::kAnswerNo);
  quit->SetActive(false);
  // EXIT belongs to the hub panel and not the canvas, so it disappears with the hub when the
  // vehicle screen opens.
  cs::Button* exitButton = UiFactory::Button(
      hubPanel, "ExitButton", P{{1.0f, 1.0f}, {-16, -86}, {130, 46}}, "EXIT",
      [h, quitRef] {
        if (h) h->ExitBtnClicked();
        if (quitRef) quitRef->SetActive(true);
      },
      kRed);
  exitButton->gameObject().GetComponentInChildren<cs::Text>()->fontSize = 22;
}

void BuildSettingsCard(cs::GameObject& canvas, cs::GameObject& hubPanel) {
  cs::GameObject* card = nullptr;
  cs::GameObject* settings = Popup(canvas, "MissionSettings", {560, 300}, &card);
  cs::Ref<cs::GameObject> s = settings;
  auto* policy = settings->AddComponent<PolicyUI>();
  cs::Ref<PolicyUI> p = policy;
  UiFactory::Label(*card, "SettingsTitle", P{{0.5f, 1.0f}, {0, -24}, {520, 56}}, "SETTINGS", 40,
                   kGold);
  UiFactory::Button(
      *card, "SettingsPrivacy", P{{0.5f, 0.5f}, {0, 10}, {320, 64}}, "PRIVACY POLICY",
      [p] {
        if (p) p->PrivacyPolicyBtn();
      },
      kGrey);
  UiFactory::Button(
      *card, "SettingsClose", P{{0.5f, 0.0f}, {0, 28}, {220, 64}}, "CLOSE",
      [s] {
        if (s) s->SetActive(false);
      },
      kGreen);
  settings->SetActive(false);
  // Finds the button by the name BuildHubPanel gave it. A rename there leaves the card without a
  // way to open. This listener is added beside the button's own SettingBtnClicked action, not put
  // in its place.
  if (auto* open = hubPanel.transform().Find("SettingsButton"))
    if (auto* b = open->gameObject().GetComponent<cs::Button>())
      b->onClick.AddListener([s] {
        if (s) s->SetActive(true);
      });
}

// The seven-day gift panel and its check, on the hub. The hub's DAILY BONUS
// button opens it too.
DailyBonusUiController* BuildDailyBonus(cs::GameObject& canvas, cs::GameObject& hubObject,
                                        cs::Button& openButton, cs::GameObject& camera) {
  cs::GameObject* card = nullptr;
  cs::GameObject* panel = Popup(canvas, "DailyBonusPanel", {1000, 430}, &card);
  auto* gifts = panel->AddComponent<DailyBonusUiController>();
  cs::Ref<DailyBonusUiController> g = gifts;
  UiFactory::Label(*card, "DailyBonusTitle", P{{0.5f, 1.0f}, {0, -20}, {900, 60}}, "DAILY BONUS",
                   48, kGold);
  UiFactory::Label(*card, "DailyBonusHint", P{{0.5f, 1.0f}, {0, -78}, {900, 34}},
                   "Come back every day for a bigger gift!", 24);
  // One amount a day, 100 on day 1 to 1000 on day 7. The list has to stay as long as
  // CheckDailyBonuns::kGiftDays.
  gifts->RewardAmount = {100, 200, 300, 400, 500, 750, 1000};
  for (int d = 0; d < CheckDailyBonuns::kGiftDays; ++d) {
    const bool last = d == CheckDailyBonuns::kGiftDays - 1;
    // Seven cards 130 apart start at 47 and end at 947 of the card's 1000.
    auto* day = UiFactory::Panel(*card, "Day" + std::to_string(d + 1),
                                 P{{0.0f, 1.0f}, {47.0f + 130.0f * d, -128}, {120, 190}},
                                 last ? glm::vec4{0.55f, 0.3f, 0.9f, 1} : kBlue);
    auto* button = day->AddComponent<cs::Button>();
    // Off at first, so no gift can be taken until the day's button is enabled.
    button->interactable = false;
    // Child 0: the collected mark; child 1: the amount.
    auto* mark = UiFactory::Cover(*day, "Collected", {0.1f, 0.55f, 0.25f, 0.85f});
    mark->GetComponent<cs::Image>()->raycastTarget = false;
    UiFactory::Label(*mark, "CollectedText", P{{0.5f, 0.5f}, {0, -40}, {116, 30}}, "COLLECTED", 17);
    mark->SetActive(false);
    auto* amount =
        UiFactory::Panel(*day, "Amount", P{{0.5f, 0.5f}, {0, 0}, {110, 48}}, {0, 0, 0, 0.35f});
    amount->GetComponent<cs::Image>()->raycastTarget = false;
    UiFactory::Label(*amount, "AmountText", P{{0.5f, 0.5f}, {0, 0}, {110, 48}}, "", 30, kGold);
    // Added after the mark and the amount, so that it doesn't shift their child positions 0 and 1.
    UiFactory::Label(*day, "DayCaption", P{{0.5f, 1.0f}, {0, -10}, {116, 34}},
                     "DAY " + std::to_string(d + 1), 24);
    // Collect takes the day counted from 1, while RewardImages counts from 0.
    button->onClick.AddListener([g, d] {
      if (g) g->Collect(d + 1);
    });
    gifts->RewardImages.emplace_back(button);
  }
  UiFactory::Button(
      *card, "DailyBonusClose", P{{0.5f, 0.0f}, {0, 22}, {220, 64}}, "CLOSE",
      [g] {
        if (g) g->ClosePress();
      },
      kGrey);
  gifts->CoinsEffect =
      cs::Prefab{"CoinBurst", [](cs::GameObject& root) {
                   auto* rt = root.AddComponent<cs::RectTransform>();
                   rt->sizeDelta = {120, 120};
                   const glm::vec2 at[] = {{-34, 30}, {30, 40}, {0, -10}, {-40, -40}, {38, -30}};
                   // The coins ignore clicks, so a burst over a day's card can't block it.
                   for (int i = 0; i < 5; ++i)
                     UiFactory::Picture(root, "Coin" + std::to_string(i),
                                        P{{0.5f, 0.5f}, at[i], {24, 24}}, kGold)
                         ->raycastTarget = false;
                 }};
  // On the camera and not on the panel, so closing the panel doesn't turn off the source while the
  // sound plays.
  auto* coinSource = camera.AddComponent<cs::AudioSource>();
  gifts->coinSource = coinSource;
  panel->SetActive(false);
  // On the hub's object, which stays active while the gift panel is closed; on the panel itself
  // the check couldn't run until someone had opened it.
  auto* check = hubObject.AddComponent<CheckDailyBonuns>();
  check->DailyBonus = panel;
  cs::Ref<cs::GameObject> p = panel;
  // Runs besides DailyBonusBtnClicked, which the button already calls.
  openButton.onClick.AddListener([p] {
    if (p) p->SetActive(true);
  });
  return gifts;
}

// The free-cash pop-up template: its main panel with the countdown and the
// collect, video and offers buttons, and the sub-panels that only show
// their typed titles.
cs::Prefab FreeCashPopUp() {
  return cs::Prefab{
      "FreeCashPopUp", [](cs::GameObject& root) {
        auto* rt = root.AddComponent<cs::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->sizeDelta = {0, 0};
        root.AddComponent<cs::Image>()->color = kShade;
        auto* cash = root.AddComponent<FreeCashPanel>();
        cs::Ref<FreeCashPanel> f = cash;
        // Makes one card and appends its PanelSystem entry to Panels. The code below uses
        // Panels.back() straight after a call to adjust the title just made, so nothing may be
        // pushed in between.
        auto panel = [&](const char* name, glm::vec2 size, glm::vec4 stripe) {
          auto* card = UiFactory::Panel(root, name, P{{0.5f, 0.5f}, {0, 0}, size}, kCard);
          UiFactory::Picture(*card, std::string(name) + "Stripe",
                             P{{0.5f, 1.0f}, {0, 0}, {size.x, 6}}, stripe);
          FreeCashPanel::PanelSystem sub;
          sub.panel = card;
          sub.msgSpeed = 0.03f;
          sub.TitleMsg =
              UiFactory::Label(*card, std::string(name) + "Title",
                               P{{0.5f, 1.0f}, {0, -20}, {size.x - 40, 110}}, "", 30, kGold);
          cash->Panels.push_back(sub);
          return card;
        };
        // The only card left active, so it is what shows when the pop-up opens.
        auto* main = panel(FreeCashPanel::kMainPanel, {660, 460}, kOrange);
        cash->Panels.back().TitleMsg->fontSize = 46;
        cash->Panels.back().TitleMsg->GetComponent<cs::RectTransform>()->sizeDelta = {620, 70};
        cash->FreeCashTimeTxt =
            UiFactory::Label(*main, "FreeCashTime", P{{0.5f, 1.0f}, {0, -110}, {600, 110}}, "", 36);
        UiFactory::Button(
            *main, "CollectFreeCash", P{{0.5f, 0.0f}, {0, 120}, {320, 76}}, "COLLECT",
            [f] {
              if (f) f->CollectTimerReward();
            },
            kGreen);
        UiFactory::Button(
            *main, "FreeCashVideo", P{{0.5f, 0.0f}, {-150, 28}, {270, 64}}, "WATCH VIDEO",
            [f] {
              if (f) f->OpenPanel(FreeCashPanel::kVideoPanel);
            },
            kBlue);
        UiFactory::Button(
            *main, "FreeCashOffers", P{{0.5f, 0.0f}, {150, 28}, {270, 64}}, "OFFERS",
            [f] {
              if (f) f->ShowOffers(true);
            },
            kBlue);
        UiFactory::Button(
            *main, "FreeCashClose", P{{1.0f, 1.0f}, {-12, -12}, {56, 56}}, "X",
            [f] {
              if (f) f->ClosePanel(FreeCashPanel::kMainPanel);
            },
            kRed);
        // Each of these four starts hidden. Their content is the title, enlarged to 600 by 250,
        // and an OK button.
        for (const char* name : {"OffersPanel", FreeCashPanel::kVideoPanel,
                                 FreeCashPanel::kTimerRunningPanel, FreeCashPanel::kNoTimerPanel}) {
          auto* sub = panel(name, {640, 380}, kGold);
          cash->Panels.back().TitleMsg->GetComponent<cs::RectTransform>()->sizeDelta = {600, 250};
          // A string copy of the name for the OK handler, and for the comparison below, which then
          // compares text and not pointers.
          const std::string n = name;
          UiFactory::Button(*sub, std::string(name) + "Ok", P{{0.5f, 0.0f}, {0, 24}, {200, 64}},
                            "OK", [f, n] {
                              if (f) f->ClosePanel(n);
                            });
          sub->SetActive(false);
          if (n == "OffersPanel") cash->OffersPanel = sub;
        }
      }};
}

// The lucky-level badge on the level screen and its award pop-up.
void BuildLuckyLevels(cs::GameObject& canvas, cs::GameObject& levelPanel, LevelSelection& levels) {
  auto* badge = UiFactory::Panel(levelPanel, "LuckyLevel", P{{0.5f, 0.0f}, {-40, 24}, {420, 80}},
                                 {0.05f, 0.07f, 0.11f, 0.9f});
  auto* lucky = badge->AddComponent<GameStatePanel>();
  cs::Ref<GameStatePanel> g = lucky;
  // The badge's first caption, "on Level: 3", matches the first entry here.
  lucky->luckyLevels = {3, 6, 9};
  UiFactory::Label(*badge, "LuckyCaption", P{{0.0f, 1.0f}, {14, -6}, {230, 34}}, "LUCKY LEVEL", 24,
                   kGold)
      ->alignment = cs::Text::Alignment::MiddleLeft;
  lucky->ref_BonusText = UiFactory::Label(*badge, "LuckyOnLevel",
                                          P{{0.0f, 0.0f}, {14, 6}, {230, 34}}, "on Level: 3", 22);
  lucky->ref_BonusText->alignment = cs::Text::Alignment::MiddleLeft;
  auto* claim = UiFactory::Button(
      *badge, "LuckyClaim", P{{1.0f, 0.5f}, {-12, 0}, {150, 60}}, "CLAIM",
      [g] {
        if (!g) return;
        g->bonusClick();
        g->showRewardPOP();
      },
      kGreen);
  // CLAIM starts in the locked state: not clickable and covered. The level listeners below return
  // it to this state on each pick.
  claim->interactable = false;
  lucky->ref_Bonus_btn = claim;
  auto* locker =
      UiFactory::Picture(claim->gameObject(), "LuckyLock", P{{0.5f, 0.5f}, {0, 0}, {150, 60}},
                         {0.05f, 0.05f, 0.08f, 0.7f});
  // The cover doesn't take clicks itself, since the claim button's interactable flag is what
  // blocks them.
  locker->raycastTarget = false;
  lucky->ref_Locker = locker;
  cs::GameObject* card = nullptr;
  // Made on the canvas and not on the badge, so its shade covers the whole menu.
  cs::GameObject* congrats = Popup(canvas, "LuckyAward", {560, 380}, &card);
  lucky->ref_congratsPanel = congrats;
  UiFactory::Label(*card, "LuckyAwardTitle", P{{0.5f, 1.0f}, {0, -20}, {520, 56}}, "LUCKY!", 44,
                   kGold);
  lucky->ref_inventory = UiFactory::Picture(*card, "LuckyAwardPicture",
                                            P{{0.5f, 0.5f}, {0, 40}, {96, 96}}, {1, 1, 1, 1});
  lucky->ref_inventorySprites = {
      Tile("AwardBronze", {48, 48}, {0.9f, 0.6f, 0.35f, 1}, {0.6f, 0.35f, 0.15f, 1},
           {1, 0.8f, 0.6f, 1}),
      Tile("AwardSilver", {48, 48}, {0.9f, 0.92f, 0.95f, 1}, {0.55f, 0.58f, 0.62f, 1},
           {1, 1, 1, 1}),
      Tile("AwardGold", {48, 48}, {1.0f, 0.85f, 0.2f, 1}, {0.8f, 0.55f, 0.05f, 1},
           {1, 0.95f, 0.6f, 1}),
  };
  lucky->ref_bonusMsg =
      UiFactory::Label(*card, "LuckyAwardMessage", P{{0.5f, 0.0f}, {0, 110}, {520, 40}}, "", 24);
  UiFactory::Button(
      *card, "LuckyAwardOk", P{{0.5f, 0.0f}, {0, 24}, {200, 64}}, "OK",
      [g] {
        if (g) g->disableCongratsPanel();
      },
      kGreen);
  congrats->SetActive(false);
  // Picking a level names the next lucky level from there; a level of the
  // current mode completed (it has stars) counts as cleared for its award.
  for (std::size_t i = 0; i < levels.levelList.size(); ++i)
    if (auto* b = levels.levelList[i]->GetComponent<cs::Button>())
      b->onClick.AddListener([g, n = static_cast<int>(i) + 1] {
        if (!g) return;
        // Read at the time of the click, because the same tiles serve all the mission modes.
        const int mode = MenuRun::Of(g->engine()).selectedMissionMode;
        g->isLevelClearState = MissionRecords::Stars(g->prefs(), mode, n) >= 1;
        // The badge goes back to locked first, so an award unlocked for the level picked before
        // doesn't carry over; setLuckyLevelStatus then runs last, on the new state.
        if (g->ref_Bonus_btn) g->ref_Bonus_btn->interactable = false;
        // Can be null: this menu gives the badge no pointing hand.
        if (g->ref_HandPointing) g->ref_HandPointing->SetActive(false);
        if (g->ref_Locker) g->ref_Locker->SetEnabled(true);
        g->setLuckyLevelStatus();
      });
}
// The three objective lines of each mission, from the mission file.
std::array<std::string, 3> Objectives(const MissionData& m) {
  const int fares = static_cast<int>(m.fares.size());
  // Rounded to whole seconds, so 89.6 shows as 1:30.
  const int seconds = static_cast<int>(m.time + 0.5f);
  std::array<std::string, 3> lines;
  lines[0] = fmt::format("- Pick up {} customer{}", fares, fares == 1 ? "" : "s");
  // Mode 3 names its bay only when there is a single fare, and otherwise gives the number of bays.
  // Mode 2 warns of traffic instead of naming a stop. Any other mode names the final drop-off,
  // which needs at least one fare.
  if (m.mode == 3)
    lines[1] = fares == 1 ? "- Park in the bay at " + m.fares[0].place
                          : fmt::format("- Park in {} tight bays", fares);
  else if (m.mode == 2)
    lines[1] = "- Keep clear of the traffic";
  else
    lines[1] = "- Drop off at " + m.fares.back().place;
  // Seconds are padded to two digits: 125 gives 2:05.
  lines[2] = fmt::format("- Within {}:{:02}", seconds / 60, seconds % 60);
  return lines;
}

// PLAY with no energy left: the video that fills the bar, or the wait.
void BuildOutOfEnergyDialog(cs::GameObject& canvas, LevelSelection& levels, EnergySystem* bar) {
  cs::GameObject* card = nullptr;
  cs::GameObject* dialog = Popup(canvas, "OutOfEnergy", {600, 330}, &card);
  UiFactory::Label(*card, "OutOfEnergyTitle", P{{0.5f, 1.0f}, {0, -22}, {560, 56}}, "OUT OF ENERGY",
                   42, kGold);
  cs::Text* message =
      UiFactory::Label(*card, "OutOfEnergyMessage", P{{0.5f, 0.5f}, {0, 30}, {560, 80}}, "", 24);
  cs::Ref<cs::GameObject> d = dialog;
  cs::Ref<EnergySystem> e = bar;
  UiFactory::Button(
      *card, "OutOfEnergyVideo", P{{0.5f, 0.0f}, {-130, 28}, {250, 70}}, "WATCH VIDEO",
      [d, e] {
        // The video is asked for before the dialog closes; with no energy bar the button only
        // closes it.
        if (e) e->WatchVideoForEnergy();
        if (d) d->SetActive(false);
      },
      kGreen);
  UiFactory::Button(
      *card, "OutOfEnergyClose", P{{0.5f, 0.0f}, {150, 28}, {200, 70}}, "CLOSE",
      [d] {
        if (d) d->SetActive(false);
      },
      kGrey);
  dialog->SetActive(false);
  cs::Ref<cs::Text> m = message;
  // The wait is worked out each time the dialog opens, so the time shown is current then; this
  // handler writes it once and doesn't count it down.
  levels.onOutOfEnergy = [d, m, e] {
    if (!d) return;
    if (m && e) {
      const int wait = MissionEnergy::SecondsToNext(e->prefs(), e->engine().clock().NowUnix());
      m->text = "Watch a video to fill your energy,\nor wait: the next point comes in " +
                EnergySystem::FormatWait(wait) + ".";
    }
    d->SetActive(true);
    // Brings the dialog above anything added to the canvas since it was built, such as an energy
    // pop-up.
    MoveToTop(*d);
  };
}

// Looks up the bar by the name given in BuildTopBar. If it isn't there the result is null, and the
// out-of-energy dialog then opens without a waiting time.
EnergySystem* FindEnergyBar(cs::GameObject& canvas) {
  cs::Transform* t = canvas.transform().Find("EnergyGroup");
  return t ? t->gameObject().GetComponent<EnergySystem>() : nullptr;
}
}  // namespace

// The showroom is built before the canvas because the hub and the screens take its vehicles,
// viewpoints and camera. Each screen is then built and connected, and the handlers that need two
// screens are added here, after both exist.
void MissionMenuScene::Build(cs::Scene& scene) {
  SoundController* sound = SoundController::CreateIn(scene);
  AdsManager::CreateIn(scene)->Loading = LoadingTemplate::Prefab();

  Showroom room = BuildShowroom(scene);
  cs::GameObject* canvas = UiFactory::Canvas(scene, "MissionCanvas");
  // Full-screen and made early: the pop-ups the hub opens are its children, so this object needs
  // the size of the canvas.
  cs::GameObject* hubObject = UiFactory::Cover(*canvas, "UIController", kClear);
  hubObject->GetComponent<cs::Image>()->raycastTarget = false;
  auto* hub = hubObject->AddComponent<UIController>();
  hub->Targetposition = room.viewpoints;
  hub->CamPosition = room.camera;
  hub->openMoreGames = [engine = &scene.engine()] {
    return MoreGamesScreen::Open(*engine, MissionMenuScene::kName);
  };
  BuildTopBar(*canvas, hub);

  LevelSelection* levels = nullptr;
  cs::GameObject* levelPanel = BuildLevelPanel(*canvas, &levels);
  levels->Mylevelarray = room.props;
  // Needs the level panel, because the mode buttons slide it in. That makes the hub a later
  // sibling that would be drawn over it, hence the move below.
  HubParts hubParts = BuildHubPanel(*canvas, hub, levelPanel);
  // The level screen above the hub's buttons.
  MoveToTop(*levelPanel);
  VehicleParts vehicle = BuildVehicleScreen(*canvas, room, hub, hubParts.panel);
  cs::Ref<cs::GameObject> vehicleUi = vehicle.ui;
  cs::Ref<cs::GameObject> hubPanel = hubParts.panel;
  cs::Ref<UIController> h = hub;
  // Viewpoint 2 is the close one for the paint shop. The hub panel and the vehicle screen swap
  // places, so their buttons don't lie over each other.
  hubParts.vehicles->onClick.AddListener([h, vehicleUi, hubPanel] {
    if (h) h->GlideTo(2);
    if (hubPanel) hubPanel->SetActive(false);
    if (vehicleUi) vehicleUi->SetActive(true);
  });
  vehicle.ui->SetActive(false);
  hubParts.mainMenu->onClick.AddListener([h] {
    if (!h) return;
    // The cue is skipped when there is no sound controller; the scene still loads.
    if (auto* cue = h->soundController.Get()) cue->ButtonSoundPlay();
    h->sceneManager().LoadScene("MainMenu");
  });
  // The hub's own object holds its pop-ups (free cash): it goes above the
  // panels, below the dialogs built after it.
  MoveToTop(*hubObject);
  BuildSettingsCard(*canvas, *hubParts.panel);
  BuildDialogs(*canvas, *hubParts.panel, hub);
  DailyBonusUiController* gifts =
      BuildDailyBonus(*canvas, *hubObject, *hubParts.dailyBonus, *room.camera);
  // Without a sound controller the gift panel is still built, just with no coin sound set.
  if (sound) gifts->CoinSound = sound->starsCollect;
  hub->freeCash = FreeCashPopUp();
  BuildLuckyLevels(*canvas, *levelPanel, *levels);
  // The missions' objectives on the level screen, read from the mission
  // file with the gameplay data (a bad file stops the build with its line).
  {
    const GameData& data = GameDataCache::Of(scene.engine())
                               .Get(scene.engine().application().files(),
                                    scene.engine().application().dataRoot().Path());
    // Plain copies of the texts, so objectivesFor doesn't depend on the cached data after Build
    // has returned.
    std::vector<std::array<std::string, 3>> lines;
    for (int m = 1; m <= UIController::kMissionModes; ++m)
      for (int l = 1; l <= LevelSelection::kLevels; ++l) {
        const MissionData* mission = MissionDataLoader::Find(data.missions, m, l);
        // A mission missing from the file still takes a slot, with blank lines, so the index
        // arithmetic below holds.
        lines.push_back(mission ? Objectives(*mission) : std::array<std::string, 3>{});
      }
    levels->objectivesFor = [lines](int mode, int level) {
      // With ten levels a mode, mode 2 level 3 is entry 1 * 10 + 2 = 12.
      const int i = (mode - 1) * LevelSelection::kLevels + (level - 1);
      // An index outside the list gives three empty lines.
      return i >= 0 && i < static_cast<int>(lines.size()) ? lines[i] : std::array<std::string, 3>{};
    };
  }
  BuildOutOfEnergyDialog(*canvas, *levels, FindEnergyBar(*canvas));
  levels->builtInDriver = RunOptions::Of(scene.engine()).autoplay != RunOptions::Autoplay::Off;
  // Back from a mission: its mode's level screen, the mission picked.
  if (auto& back = MissionChoice::Of(scene.engine()).returning) {
    // Added only after a mission. It gets the mode buttons in mode order, so the button for a mode
    // is at mode - 1.
    auto* opener = levelPanel->AddComponent<MissionReturn>();
    opener->mode = back->mode;
    opener->level = back->level;
    for (cs::Button* b : hubParts.modes) opener->modeButtons.emplace_back(b);
    opener->levelScreen = levels;
    // `back` refers to the stored request itself, so this clears it. Left in place, the next visit
    // to the menu would open the level screen again.
    back.reset();
  }
  // The privacy pop-up is offered as the hub comes up, until agreed.
  auto* policy = hubParts.panel->AddComponent<PolicyPopUp>();
  policy->popUpTemplate = PrivacyPopUp();

  // Only an autoplay run gets this object. It is handed the very buttons a player would press, in
  // list order: modes 1 to 3, and the paints as in kPaints.
  if (RunOptions::Of(scene.engine()).autoplay != RunOptions::Autoplay::Off) {
    auto* autoplay = scene.CreateGameObject("MissionAutoplay")->AddComponent<MissionAutoplay>();
    for (std::size_t i = 0; i < hubParts.modes.size(); ++i)
      autoplay->modeButtons.emplace_back(hubParts.modes[i]);
    autoplay->levelScreen = levels;
    autoplay->vehiclesButton = hubParts.vehicles;
    autoplay->vehicleScreen = vehicle.screen;
    autoplay->purchaseYes = vehicle.yes;
    autoplay->vehicleBuy = vehicle.buy;
    autoplay->nextVehicle = vehicle.next;
    for (auto* b : vehicle.colorBuy) autoplay->colorBuyButtons.emplace_back(b);
    for (auto* b : vehicle.colorPick) autoplay->colorPickButtons.emplace_back(b);
    autoplay->vehicleBack = vehicle.back;
    autoplay->mainMenuButton = hubParts.mainMenu;
    autoplay->freeCashButton = hubParts.freeCash;
    autoplay->dailyBonus = gifts;
  }
}

}  // namespace curbside
