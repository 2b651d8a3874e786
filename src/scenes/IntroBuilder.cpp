/*
 * Builds the opening cutscene: a street of blocks, cars and figures, with several cameras, a
 * letterbox and an arrival chime. The pieces that the sequence switches are handed to a Task_1,
 * which Build returns. The street, cameras and letterbox hang under one panel object, so a single
 * switch shows or hides them together, while Task_1 sits outside it and stays active. Places are
 * given relative to the set's root, which stands far from the origin and is not rotated. Build
 * only prepares the starting state and leaves the panel inactive.
 */
#include "scenes/IntroBuilder.h"

#include <cmath>
#include <string>

#include "ambience/CamRotation.h"
#include "audio/SoundController.h"
#include "core/Constants.h"
#include "frontend/Task_1.h"
#include "kit/CharacterAnimation.h"
#include "kit/FigureFactory.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/FollowCamera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenPosition.h"
#include "scenes/FaderBuilder.h"
#include "scenes/ShowcaseParts.h"
#include "scenes/UiFactory.h"

namespace curbside {

namespace {
using P = UiFactory::Place;

// Where the street stands: beyond the fog's reach of the showroom.
constexpr glm::vec3 kSetOrigin{600.0f, 0.0f, 0.0f};
// These places are relative to the set, not the world. The pavement's top is at 0.14 and the
// road's at 0, hence the customer's 0.16 and the taxis' 0. Both taxi places share x = 2.5, so the
// two taxis use the same lane.
constexpr glm::vec3 kCustomerAt{5.6f, 0.16f, 0.0f};
constexpr glm::vec3 kTaxiAt{2.5f, 0.0f, -9.0f};
constexpr glm::vec3 kDropOffAt{2.5f, 0.0f, 62.0f};
constexpr glm::vec4 kTaxiYellow{0.98f, 0.76f, 0.08f, 1.0f};

// Both points are set coordinates. The position is local to the set, but the aim is turned into a
// world point by adding kSetOrigin, which holds only while the set and its parent panel are
// neither rotated, scaled nor moved elsewhere. A higher depth draws over a lower one.
cs::GameObject* Camera(cs::Scene& scene, cs::Transform& set, const std::string& name, glm::vec3 at,
                       glm::vec3 lookAt, int depth) {
  cs::GameObject* go = scene.CreateGameObject(name, &set);
  go->transform().SetLocalPosition(at);
  go->transform().LookAt(kSetOrigin + lookAt);
  go->AddComponent<cs::FollowCamera>()->depth = depth;
  return go;
}

// Lays one row of buildings from z = -60; `side` is 1 or -1 and mirrors x. Widths repeat as 9, 11,
// 13, 10, 12, which is 55 per five buildings, so the sixteenth starts at 105 and ends the row at
// 114.
void Buildings(cs::Scene& scene, cs::Transform& set, float side) {
  static const glm::vec4 walls[] = {{0.62f, 0.36f, 0.3f, 1},
                                    {0.82f, 0.76f, 0.62f, 1},
                                    {0.5f, 0.56f, 0.64f, 1},
                                    {0.72f, 0.68f, 0.66f, 1},
                                    {0.44f, 0.5f, 0.42f, 1}};
  float z = -60.0f;
  for (int i = 0; z < 110.0f; ++i) {
    const float width = 9.0f + static_cast<float>((i * 7) % 5);
    // The side shifts the height pattern by two steps, so buildings facing each other always
    // differ by 7: the first is 10.5 high on the right and 17.5 on the left. The wall colours are
    // shifted by two for the same reason.
    const float height = 7.0f + static_cast<float>((i * 5 + (side > 0 ? 1 : 3)) % 4) * 3.5f;
    const float depth = 10.0f;
    const float x = side * (9.2f + depth * 0.5f);
    const std::string name = std::string(side > 0 ? "BuildingR" : "BuildingL") + std::to_string(i);
    ShowcaseParts::Block(scene, &set, name, {x, height * 0.5f, z + width * 0.5f},
                         {depth, height, width - 0.6f}, walls[(i + (side > 0 ? 0 : 2)) % 5]);
    // Bands of windows on the face towards the street, one per floor.
    for (float y = 2.2f; y < height - 1.0f; y += 3.0f)
      ShowcaseParts::Block(scene, &set, name + "Windows", {side * 9.18f, y, z + width * 0.5f},
                           {0.06f, 1.3f, width - 2.2f}, {0.16f, 0.24f, 0.34f, 1});
    z += width;
  }
}

// The road block is centred 0.05 below zero and is 0.1 thick, so its top lies at y = 0, where the
// cars stand. The ground ends at -0.11, below the road's underside, so the two surfaces never
// share a plane and flicker.
void Street(cs::Scene& scene, cs::Transform& set) {
  ShowcaseParts::Block(scene, &set, "IntroGround", {0, -0.16f, 20}, {400, 0.1f, 400},
                       {0.33f, 0.42f, 0.3f, 1});
  ShowcaseParts::Block(scene, &set, "IntroRoad", {0, -0.05f, 20}, {9, 0.1f, 180},
                       {0.2f, 0.21f, 0.23f, 1});
  for (float z = -60.0f; z < 110.0f; z += 6.0f)
    ShowcaseParts::Block(scene, &set, "IntroLaneMark", {0, 0.01f, z}, {0.16f, 0.02f, 2.6f},
                         {0.9f, 0.9f, 0.85f, 1});
  for (float side : {-1.0f, 1.0f}) {
    ShowcaseParts::Block(scene, &set, "IntroPavement", {side * 6.85f, 0.07f, 20},
                         {4.7f, 0.14f, 180}, {0.6f, 0.6f, 0.58f, 1});
    ShowcaseParts::Block(scene, &set, "IntroKerb", {side * 4.55f, 0.08f, 20}, {0.2f, 0.17f, 180},
                         {0.78f, 0.78f, 0.75f, 1});
    Buildings(scene, set, side);
    for (float z = -50.0f; z < 110.0f; z += 18.0f) {
      ShowcaseParts::Block(scene, &set, "IntroLampPost", {side * 5.0f, 2.3f, z},
                           {0.12f, 4.6f, 0.12f}, {0.25f, 0.27f, 0.3f, 1});
      ShowcaseParts::Block(scene, &set, "IntroLamp", {side * 4.6f, 4.55f, z}, {0.9f, 0.14f, 0.3f},
                           {1.0f, 0.93f, 0.7f, 1}, true);
    }
  }
  // Parked cars along the far kerb.
  static const glm::vec4 paints[] = {{0.15f, 0.3f, 0.7f, 1},
                                     {0.75f, 0.1f, 0.12f, 1},
                                     {0.85f, 0.85f, 0.88f, 1},
                                     {0.12f, 0.12f, 0.14f, 1}};
  int n = 0;
  for (float z : {-24.0f, 12.0f, 40.0f}) {
    cs::GameObject* car = ShowcaseParts::Car(scene, &set, "ParkedCar" + std::to_string(n),
                                             {1.8f, 1.2f, 4.2f}, paints[n % 4]);
    // A car 1.8 wide here covers x from -3.5 to -1.7, clear of the taxi lane at 1.6 to 3.4. The
    // half turn points it against the taxis, which keep the unrotated heading.
    car->transform().SetLocalPosition({-2.6f, 0, z});
    car->transform().SetLocalEulerAngles({0, 180, 0});
    ++n;
  }
  // The destination: a hotel front with a canopy over its door.
  ShowcaseParts::Block(scene, &set, "HotelCanopy", {7.2f, 3.1f, kDropOffAt.z}, {4.0f, 0.25f, 4.5f},
                       {0.7f, 0.08f, 0.12f, 1});
  // The door's front is at x = 9.1, ahead of the window bands at 9.15 and the wall at 9.2. It
  // needs a wall behind it: the building there spans z from 59.3 to 69.7, so a change to the
  // widths in Buildings can put a gap behind the door.
  ShowcaseParts::Block(scene, &set, "HotelDoor", {9.15f, 1.3f, kDropOffAt.z}, {0.1f, 2.6f, 2.2f},
                       {0.35f, 0.22f, 0.12f, 1});
}

// The sign and the band are children of the car, so they travel with it when it is moved. The band
// is 1.82 wide against the body's 1.8, so it stands out by 0.01 on each side.
cs::GameObject* Taxi(cs::Scene& scene, cs::Transform& set, const std::string& name) {
  cs::GameObject* taxi = ShowcaseParts::Car(scene, &set, name, {1.8f, 1.25f, 4.4f}, kTaxiYellow);
  ShowcaseParts::Block(scene, &taxi->transform(), name + "Sign", {0, 1.58f, -0.2f},
                       {0.7f, 0.22f, 0.3f}, {1.0f, 0.98f, 0.85f, 1}, true);
  ShowcaseParts::Block(scene, &taxi->transform(), name + "Chequer", {0, 0.88f, 0.0f},
                       {1.82f, 0.12f, 2.0f}, {0.1f, 0.1f, 0.1f, 1});
  return taxi;
}

// The canvas sorts above the fader, so the bars and SKIP stay visible and in reach while the
// screen is faded. Being a child of the panel, it disappears with the cutscene.
void Letterbox(cs::Scene& scene, cs::GameObject& panel, Task_1* intro) {
  cs::GameObject* canvas = UiFactory::Canvas(scene, "IntroCanvas", FaderBuilder::kSortOrder + 10);
  canvas->transform().SetParent(&panel.transform(), false);
  constexpr glm::vec4 kBar{0.0f, 0.0f, 0.0f, 1.0f};
  auto* top = UiFactory::Panel(*canvas, "LetterboxTop", P{{0.5f, 1.0f}, {0, 0}, {4000, 70}}, kBar);
  top->GetComponent<cs::Image>()->raycastTarget = false;
  auto* bottom =
      UiFactory::Panel(*canvas, "LetterboxBottom", P{{0.5f, 0.0f}, {0, 0}, {4000, 70}}, kBar);
  bottom->GetComponent<cs::Image>()->raycastTarget = false;
  // The button holds a reference that is tested at each press, so a press after the Task_1 is gone
  // does nothing.
  cs::Ref<Task_1> t = intro;
  auto* skip =
      UiFactory::Button(*canvas, "SkipButton", P{{1.0f, 1.0f}, {-24, -12}, {170, 50}}, "SKIP",
                        [t] {
                          if (t) t->Skip_Button();
                        },
                        {0.25f, 0.27f, 0.32f, 0.9f});
  intro->SkipBtn = &skip->gameObject();
}

}  // namespace

// The gameplay panel may be null; otherwise it is hidden here, and Task_1 keeps it to work with
// later. The caller gets the Task_1 with its objects already set.
Task_1* IntroBuilder::Build(cs::Scene& scene, cs::GameObject* gamePlayPanel) {
  FaderBuilder::Build(scene);
  auto* intro = scene.CreateGameObject("Task_1")->AddComponent<Task_1>();
  intro->GamePlay_Panel = gamePlayPanel;
  if (gamePlayPanel) gamePlayPanel->SetActive(false);

  cs::GameObject* panel = scene.CreateGameObject("Animation_Panel");
  intro->Animation_Panel = panel;
  cs::GameObject* setRoot = scene.CreateGameObject("IntroSet", &panel->transform());
  setRoot->transform().SetLocalPosition(kSetOrigin);
  cs::Transform& set = setRoot->transform();
  Street(scene, set);

  // The customer waits at the kerb, facing the taxi down the road.
  FigureLook look = FigureFactory::Look(5);
  // Only these four traits are fixed for the customer; the rest of the look comes from preset 5.
  look.shirt = {0.92f, 0.3f, 0.55f, 1};
  look.trousers = {0.12f, 0.13f, 0.2f, 1};
  look.hair = {0.16f, 0.09f, 0.05f, 1};
  look.height = 1.7f;
  cs::GameObject* customer = FigureFactory::Build(scene, "Customer", look, &set);
  customer->transform().SetLocalPosition(kCustomerAt);
  // The yaw is measured from +z towards +x. The offset (-3.1, -9) gives about -161 degrees, and
  // the extra 12 turn the customer slightly towards the road, to about -149.
  const glm::vec3 toTaxi = kTaxiAt - kCustomerAt;
  customer->transform().SetLocalEulerAngles(
      {0, glm::degrees(std::atan2(toTaxi.x, toTaxi.z)) + 12.0f, 0});
  CharacterAnimation::Animate(*customer);
  intro->customer = customer;
  // Two passers-by chatting on the far pavement.
  for (int i = 0; i < 2; ++i) {
    cs::GameObject* person =
        FigureFactory::Build(scene, "Passer" + std::to_string(i), FigureFactory::Look(i * 3), &set);
    person->transform().SetLocalPosition({-6.4f + 0.9f * i, 0.14f, 16.0f + 0.6f * i});
    // The second passer-by stands 0.9 across and 0.6 along from the first, a bearing of about 56
    // degrees, so yaws of 60 and -120 make them face each other.
    person->transform().SetLocalEulerAngles({0, i == 0 ? 60.0f : -120.0f, 0});
    CharacterAnimation::Animate(*person);
  }

  cs::GameObject* taxi1 = Taxi(scene, set, "Taxi1");
  taxi1->transform().SetLocalPosition(kTaxiAt);
  intro->Taxi1 = taxi1;
  // The second taxi drives up to the hotel once it is shown.
  cs::GameObject* taxi2 = Taxi(scene, set, "Taxi2");
  // The tween's start is the same value as the resting place, so the taxi does not jump when the
  // drive begins. It covers 26 units in 4.5 seconds and slows towards the hotel.
  const glm::vec3 taxi2From = kDropOffAt + glm::vec3(0, 0, -26);
  taxi2->transform().SetLocalPosition(taxi2From);
  auto* drive = taxi2->AddComponent<cs::TweenPosition>();
  drive->from = taxi2From;
  drive->to = kDropOffAt;
  drive->duration = 4.5f;
  drive->method = cs::Easing::Type::EaseOutCubic;
  taxi2->SetActive(false);
  intro->Taxi2 = taxi2;

  cs::GameObject* marker = scene.CreateGameObject("Femeale_EndPoint", &set);
  marker->transform().SetLocalPosition({5.6f, 0.16f, kDropOffAt.z});
  // The beacon is 4 high and centred at 2, so its foot rests on the marker's own position.
  ShowcaseParts::Block(scene, &marker->transform(), "EndPointBeacon", {0, 2.0f, 0},
                       {0.9f, 4.0f, 0.9f}, {0.25f, 1.0f, 0.45f, 0.35f}, true);
  ShowcaseParts::Block(scene, &marker->transform(), "EndPointPad", {0, 0.02f, 0},
                       {2.0f, 0.03f, 2.0f}, {0.25f, 1.0f, 0.45f, 0.75f}, true);
  marker->SetActive(false);
  intro->Femeale_EndPoint = marker;

  // The shots, in drawing order: each one above the ones before. The hold
  // camera keeps Camera2's view while the screen fades between the shots.
  Camera(scene, set, "IntroHoldCamera", {1.6f, 1.1f, 4.6f}, {5.6f, 1.25f, -1.0f}, 1);
  cs::GameObject* start =
      Camera(scene, set, "Camera_Start", {-6.0f, 7.5f, 12.0f}, {4.0f, 1.0f, -4.0f}, 2);
  auto* orbit = start->AddComponent<CamRotation>();
  cs::GameObject* orbitCentre = scene.CreateGameObject("IntroOrbitCentre", &set);
  // The same point as the Camera_Start aim above, roughly halfway between the customer and the
  // first taxi. Change both together, or the shot starts aimed at one spot and circles another.
  orbitCentre->transform().SetLocalPosition({4.0f, 1.0f, -4.0f});
  orbit->center = orbitCentre;
  orbit->radius = 17.0f;
  orbit->rotationSpeed = 9.0f;
  intro->Camera_Start = start;
  // The position and aim must match IntroHoldCamera exactly, or the picture jumps when this camera
  // is switched off and the hold camera shows through.
  intro->Camera2 = Camera(scene, set, "Camera2", {1.6f, 1.1f, 4.6f}, {5.6f, 1.25f, -1.0f}, 3);
  intro->Camera3 = Camera(scene, set, "Camera3", {-1.8f, 1.9f, 2.2f}, {4.2f, 1.0f, -4.2f}, 4);
  intro->cameralast = Camera(scene, set, "cameralast", {-2.5f, 3.2f, kDropOffAt.z + 13.0f},
                             {4.0f, 0.9f, kDropOffAt.z - 1.0f}, 5);
  // The later shots have higher depths and would cover the opening one if left active.
  // Camera_Start stays on and hides the hold camera beneath it.
  intro->Camera2->SetActive(false);
  intro->Camera3->SetActive(false);
  intro->cameralast->SetActive(false);

  // "Camera": the arrival chime, played when its source is enabled at the end.
  cs::GameObject* chime = scene.CreateGameObject("Camera", &set);
  auto* source = chime->AddComponent<cs::AudioSource>();
  source->clip = cs::AudioClipCache::Of(scene.engine())
                     .Load(SoundController::DefaultSoundsDirectory(source->application()) +
                           "/right_parking.wav");
  source->playOnAwake = true;
  // The sound setting is read once, while building; with sound off the chime still plays, at zero
  // volume.
  source->volume = Constants::isSoundOn(source->prefs()) ? 1.0f : 0.0f;
  // With playOnAwake set, the source has to be left disabled here, or the chime would sound as
  // soon as the panel appears.
  source->SetEnabled(false);

  Letterbox(scene, *panel, intro);
  // Switched off last, once the whole set is in place.
  panel->SetActive(false);
  return intro;
}

}  // namespace curbside
