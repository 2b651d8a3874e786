/*
 * Sets the main menu's showroom moving: it puts the given car models on a slowly spinning disc,
 * gives each one sticker stripes with a row of chooser buttons, and adds a separate car on a
 * podium and a crowd of dancers. Build runs these steps over the same list of models, so the
 * stripes, made as children of a model, turn with it and with the disc. The buttons reach the
 * stripes through one Stickers component on the car screen. The models, the car screen and the
 * MainMenuPanel object must exist before Build is called.
 */
#include "scenes/MenuShowcaseBuilder.h"

#include <string>

#include "ambience/CarColorChange.h"
#include "ambience/CarRotate.h"
#include "ambience/CharacterRotation.h"
#include "ambience/Stickers.h"
#include "frontend/PortraitPlacement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TweenRotation.h"
#include "scenes/ShowcaseParts.h"
#include "scenes/UiFactory.h"

namespace curbside {

namespace {
using P = UiFactory::Place;

void Turntable(cs::Scene& scene, const std::vector<cs::Ref<cs::GameObject>>& models) {
  constexpr float kDiscTop = 0.04f;  // metres above the floor
  cs::GameObject* table = scene.CreateGameObject("Turntable");
  auto* spin = table->AddComponent<CarRotate>();
  spin->Rotation = {0.0f, 24.0f, 0.0f};
  table->AddComponent<CharacterRotation>();
  // The disc: a flat cylinder (its axis turned upright) on a lighter rim.
  for (int i = 0; i < 2; ++i) {
    cs::GameObject* disc =
        scene.CreateGameObject(i == 0 ? "TurntableRim" : "TurntableDisc", &table->transform());
    disc->transform().SetLocalEulerAngles({0, 0, 90});
    // Both layers rest on y = 0, as each centre is at half its own thickness. The disc is 0.04
    // thick and the rim 0.024, so the narrower disc stands 0.016 proud inside the wider rim.
    const float thick = i == 0 ? kDiscTop * 0.6f : kDiscTop;
    disc->transform().SetLocalPosition({0, thick * 0.5f, 0});
    auto* r = disc->AddComponent<cs::MeshRenderer>();
    r->SetMesh(cs::MeshKind::Cylinder);
    r->SetSize(i == 0 ? glm::vec3(thick, 6.4f, 6.4f) : glm::vec3(thick, 6.0f, 6.0f));
    r->SetMaterial({i == 0 ? "TurntableRim" : "TurntableDisc",
                    i == 0 ? glm::vec4(0.75f, 0.77f, 0.8f, 1) : glm::vec4(0.16f, 0.17f, 0.2f, 1),
                    0.5f, false});
    r->SetCastShadow(false);
  }
  // The models stand on the disc and turn with it.
  for (const auto& model : models) {
    if (!model) continue;
    // The lift comes first, in world space, and the reparenting then takes the raised pose. It
    // brings the model from the floor to the top of the disc.
    model->transform().SetPosition(model->transform().position() + glm::vec3(0, kDiscTop, 0));
    model->transform().SetParent(&table->transform(), true);
  }
}

void StickerChooser(cs::Scene& scene, const std::vector<cs::Ref<cs::GameObject>>& models,
                    cs::GameObject& carScreen) {
  auto* stickers = carScreen.AddComponent<Stickers>();
  struct Design {
    const char* name;
    glm::vec4 color;
  };
  // Design 0 is no sticker at all (a clear stripe).
  static const Design designs[] = {{"StickerNone", {1, 1, 1, 0}},
                                   {"StickerWhite", {0.95f, 0.95f, 0.95f, 1}},
                                   {"StickerBlack", {0.06f, 0.06f, 0.07f, 1}},
                                   {"StickerFlame", {1.0f, 0.45f, 0.05f, 1}}};
  // Must be filled before the stripes are built, because each stripe starts with matList[0], the
  // clear design.
  for (const Design& d : designs) stickers->matList.push_back({d.name, d.color, 0.4f, false});
  for (const auto& model : models) {
    if (!model) continue;
    const auto* body = model->GetComponent<cs::MeshRenderer>();
    // A model without a renderer gets stripes placed for a body of 1.8 x 1.2 x 4.2 centred 0.35
    // up.
    const glm::vec3 size = body ? body->size() : glm::vec3(1.8f, 1.2f, 4.2f);
    const glm::vec3 centre = body ? body->offset() : glm::vec3(0.0f, 0.35f, 0.0f);
    // The body's shoulder line, where its lower part ends (see the car mesh).
    const float belt = centre.y - size.y * 0.5f + 0.52f * size.y;
    // Adds one stripe under the model and lists it in stickersList. A model gets three: left side,
    // right side and bonnet.
    auto stripe = [&](glm::vec3 at, glm::vec3 extent) {
      cs::MeshRenderer* r = ShowcaseParts::Block(scene, &model->transform(), "StickerStripe", at,
                                                 extent, stickers->matList[0].color);
      r->SetMaterial(stickers->matList[0]);
      stickers->stickersList.emplace_back(r);
    };
    // For the 1.8 wide fallback body the side stripes sit at x = 0.912 and are 0.02 thick, so they
    // span 0.902 to 0.922. That gap of 0.002 from the side at 0.9 keeps the surfaces from fighting
    // for the same depth.
    for (float side : {-1.0f, 1.0f})
      stripe({side * (size.x * 0.5f + 0.012f), belt - 0.2f * size.y, centre.z},
             {0.02f, 0.12f * size.y, size.z * 0.7f});
    // Down the bonnet, from the windscreen to the nose.
    stripe({0.0f, belt + 0.012f, centre.z + 0.34f * size.z},
           {0.28f * size.x, 0.02f, 0.26f * size.z});
  }
  cs::Ref<Stickers> s = stickers;
  UiFactory::Label(carScreen, "StickersCaption", P{{0.5f, 1.0f}, {-150, -96}, {160, 40}},
                   "STICKERS", 24, UiFactory::kGold);
  // Four buttons for the four entries of designs: a new design needs this bound raised too. A step
  // of 62 with 52-wide buttons leaves gaps of 10.
  for (int i = 0; i < 4; ++i) {
    glm::vec4 swatch = designs[i].color;
    // Design 0 has zero alpha, so its button would be invisible; it gets a grey swatch and a dash
    // instead.
    if (i == 0) swatch = {0.3f, 0.32f, 0.38f, 1};
    UiFactory::Button(
        carScreen, "Sticker" + std::to_string(i),
        P{{0.5f, 1.0f}, {-30.0f + 62.0f * i, -96}, {52, 40}}, i == 0 ? "-" : "",
        [s, i] {
          if (s) s->StickersTexturesChange(i);
        },
        swatch);
  }
}

void ShowcaseCar(cs::Scene& scene) {
  cs::GameObject* podium = scene.CreateGameObject("ShowcasePodium");
  podium->transform().SetPosition({-7.8f, 0.0f, 6.0f});
  // Upright, the camera sees too little to the sides: the car turns in the
  // middle, between the dancers, above the menu's panel.
  auto* place = podium->AddComponent<PortraitPlacement>();
  place->landscapePosition = {-7.8f, 0.0f, 6.0f};
  place->portraitPosition = {0.8f, 0.0f, 6.0f};
  place->portraitWhile = scene.Find("MainMenuPanel");
  ShowcaseParts::Block(scene, &podium->transform(), "ShowcasePodiumTop", {0, 0.1f, 0},
                       {5.2f, 0.2f, 5.2f}, {0.55f, 0.57f, 0.62f, 1});
  cs::GameObject* car = ShowcaseParts::Car(scene, &podium->transform(), "ShowcaseCar",
                                           {1.85f, 1.15f, 4.3f}, {0.8f, 0.8f, 0.8f, 1});
  // The podium block is centred at 0.1 and 0.2 high, so its top is at 0.2.
  car->transform().SetLocalPosition({0, 0.2f, 0});
  auto* spin = car->AddComponent<cs::TweenRotation>();
  spin->from = {0, 0, 0};
  // 0 and 360 degrees are the same pose, so the loop has no visible jump when it starts again.
  spin->to = {0, 360, 0};
  spin->duration = 7.0f;
  spin->style = cs::UiTweener::Style::Loop;
  auto* paint = car->AddComponent<CarColorChange>();
  paint->bodyMesh = car->GetComponent<cs::MeshRenderer>();
  paint->tweenRotaionList.emplace_back(spin);
  paint->DisableTime = 8.0f;
  static const glm::vec4 paints[] = {{0.85f, 0.12f, 0.1f, 1},  {0.1f, 0.35f, 0.85f, 1},
                                     {0.98f, 0.75f, 0.1f, 1},  {0.1f, 0.6f, 0.3f, 1},
                                     {0.92f, 0.92f, 0.94f, 1}, {0.55f, 0.15f, 0.65f, 1}};
  int n = 0;
  for (const glm::vec4& c : paints)
    paint->CarColorList.push_back({"ShowcasePaint" + std::to_string(n++), c, 0.7f, false});
}

}  // namespace

void MenuShowcaseBuilder::Build(cs::Scene& scene,
                                const std::vector<cs::Ref<cs::GameObject>>& models,
                                cs::GameObject& carScreen) {
  Turntable(scene, models);
  StickerChooser(scene, models, carScreen);
  ShowcaseCar(scene);
  AddShowroomCrowd(scene, {0.8f, 0.0f, 2.0f}, 9.5f, 9);
}

cs::GameObject* MenuShowcaseBuilder::AddShowroomCrowd(cs::Scene& scene, glm::vec3 centre,
                                                      float radius, int count,
                                                      cs::Transform* parent) {
  return ShowcaseParts::Crowd(scene, parent, "ShowroomDancers", centre, radius, count, -55.0f,
                              55.0f);
}

}  // namespace curbside
