#include "scenes/GamePlayScene.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/CarEngineSound.h"
#include "audio/SoundController.h"
#include "core/Constants.h"
#include "frontend/MenuAutoplay.h"
#include "frontend/MenuRun.h"
#include "gameplay/ArrowPointer.h"
#include "gameplay/AutoDriver.h"
#include "gameplay/CarControls.h"
#include "gameplay/DriftMeter.h"
#include "gameplay/EndlessDriver.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/MissionJob.h"
#include "gameplay/PlayerController.h"
#include "gameplay/data/DataError.h"
#include "gameplay/data/LevelData.h"
#include "gameplay/data/LevelDataLoader.h"
#include "gameplay/data/MissionDataLoader.h"
#include "gameplay/data/RosterData.h"
#include "gameplay/data/RosterDataLoader.h"
#include "hud/MissionPanel.h"
#include "hud/UIManager.h"
#include "kit/Shapes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FollowCamera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/CarBuilder.h"
#include "scenes/CarLook.h"
#include "scenes/CourseBuilder.h"
#include "scenes/DialogBoxTemplate.h"
#include "scenes/EndlessTrackBuilder.h"
#include "scenes/GameDataCache.h"
#include "scenes/HudBuilder.h"
#include "scenes/MissionCourseBuilder.h"
#include "scenes/MissionVehicles.h"
#include "scenes/RunOptions.h"
#include "scenes/ShowcaseParts.h"
#include "scenes/TrackPieceLoader.h"
#include "scenes/TrackPool.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {

cs::VehicleTuning SettingsFor(const RosterData::Car& car) {
  cs::VehicleTuning s;
  s.mass = car.mass;
  s.engineForce = car.engineForce;
  s.topSpeed = car.topSpeed;
  s.grip = car.grip;
  s.steerAngle = car.steerAngle;
  s.bodySize = {car.size.x, car.size.y * 0.6f, car.size.z};
  s.halfTrack = car.size.x * 0.5f - 0.1f;
  s.frontAxle = car.size.z * 0.5f - 0.8f;
  s.rearAxle = -(car.size.z * 0.5f - 0.8f);
  return s;
}

// Dancing spectators on stands beside the level's finish line, or beside
// its parking bay when it ends in one.
void AddFinishCrowd(cs::Scene& scene, cs::GameObject& level, const LevelData& data) {
  constexpr float kGroundTop = -0.5f;  // the world ground's top, metres
  if (data.finish) {
    const LevelData::Box& f = *data.finish;
    ShowcaseParts::FinishStands(scene, &level.transform(), "FinishCrowd",
                                {f.pos.x, f.pos.y - f.size.y * 0.5f, f.pos.z}, f.yaw,
                                f.size.x * 0.5f, kGroundTop);
  } else if (data.bay) {
    const LevelData::Bay& b = *data.bay;
    ShowcaseParts::FinishStands(scene, &level.transform(), "BayCrowd",
                                {b.pos.x, b.pos.y - b.size.y * 0.5f, b.pos.z}, b.yaw,
                                b.size.x * 0.5f + 2.5f, kGroundTop);
  }
}

}  // namespace

void GamePlayScene::Build(cs::Scene& scene) {
  const std::string assets = scene.engine().application().dataRoot().Path();
  // Read and check everything first: a bad file stops the build before any
  // object exists.
  // object exists. Read once per run and reused while the files stay as they were.
  const GameData& gameData =
      GameDataCache::Of(scene.engine()).Get(scene.engine().application().files(), assets);
  const RosterData& roster = gameData.roster;
  const std::vector<LevelData>& levels = gameData.levels;
  const TrackPool& track = gameData.track;

  cs::PhysicsWorld::Of(scene.engine());
  SoundController::CreateIn(scene);
  DialogBoxTemplate::AttachTo(*AdsManager::CreateIn(scene));

  // The world's ground: a wide plane under every course.
  cs::GameObject* ground = scene.CreateGameObject("Ground");
  ground->transform().SetPosition({0, -1.0f, 0});
  ground->AddComponent<cs::BoxCollider>()->SetSize({4000, 1.0f, 4000});
  auto* groundLook = ground->AddComponent<cs::MeshRenderer>();
  groundLook->SetSize({4000, 1.0f, 4000});
  cs::Material grass{"Grass", {0.32f, 0.55f, 0.25f, 1.0f}, 0.0f, false};
  grass.pattern = cs::SurfacePattern::Grain;
  groundLook->SetMaterial(grass);
  groundLook->SetCastShadow(false);

  const HudBuilder::Result hud = HudBuilder::Build(scene);

  cs::GameObject* managerObject = scene.CreateGameObject("GameManager");
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->uiManager = hud.ui;
  auto* roster2 = managerObject->AddComponent<GameController>();
  roster2->uiManager = hud.ui;
  // The player's controls: the HUD's buttons write them, the level reads them.
  auto* controls = managerObject->AddComponent<CarControls>();
  managerObject->AddComponent<DriftMeter>();
  manager->controls = controls;
  hud.ui->controls = controls;

  // A taxi mission, when one was chosen for this load: its course is the
  // only level and its vehicle the only car. The choice is taken here, so
  // the next load plays the level mode unless a mission is chosen again.
  const std::optional<MissionChoice::Mission> mission =
      MissionChoice::Of(scene.engine()).TakePending();
  const MissionData* missionData =
      mission ? MissionDataLoader::Find(gameData.missions, mission->mode, mission->level) : nullptr;
  if (mission && !missionData)
    throw DataError(MissionDataLoader::PathFor(assets), 0,
                    fmt::format("there is no mission for mode {} level {}; add it to the file",
                                mission->mode, mission->level));
  if (missionData) {
    cs::GameObject* course = MissionCourseBuilder::Build(
        scene, *missionData, levels[missionData->course - 1], hud.mission, groundLook);
    manager->LevelList.emplace_back(course);
    manager->mission = course->GetComponent<MissionJob>();
    // A taxi's tank lasts the shift: there are no fuel cans on its roads.
    manager->fuelValToDecrement = 0.0f;
    HudBuilder::DressForMission(hud);
  }

  // Every level has its object in the lists, inactive; only the one this
  // load will play (the game manager's read of "SelectedLevel") gets its
  // course, scenery, colliders and crowd. Another level is played by
  // loading the scene again, which builds that one.
  const int played = GameManager::LevelToPlay(cs::PlayerPrefs::Of(scene.engine()),
                                              static_cast<int>(levels.size()));
  for (std::size_t i = 0; i < levels.size() && !missionData; ++i) {
    const LevelData& data = levels[i];
    cs::GameObject* level = nullptr;
    if (static_cast<int>(i) + 1 == played) {
      level = CourseBuilder::Build(scene, data, hud.parkingTimer, groundLook);
      AddFinishCrowd(scene, *level, data);
    } else {
      level = CourseBuilder::BuildOutline(scene, data);
    }
    manager->LevelList.emplace_back(level);
    roster2->levels.emplace_back(level);
  }

  const cs::AudioClipPtr engineClip =
      cs::AudioClipCache::Of(scene.engine()).Load(assets + "/sounds/car_engine.wav");
  std::vector<RosterData::Car> cars = roster.cars;
  if (missionData) {
    cars = {MissionVehicles::CarFor(mission->vehicle, roster)};
    if (mission->paint >= 0 && mission->paint < static_cast<int>(MissionVehicles::kPaints.size()))
      cars[0].body = glm::vec3(MissionVehicles::kPaints[mission->paint].second);
  }
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const RosterData::Car& car = cars[i];
    cs::GameObject& root = curbside::CarBuilder::Create(scene, SettingsFor(car), car.name);
    root.SetActive(false);
    root.AddComponent<PlayerController>()->fuelRange = car.fuelRange;
    // The engine's hum, in a sound group of its own under the car.
    cs::GameObject* sounds = scene.CreateGameObject("Sounds", &root.transform());
    auto* hum = scene.CreateGameObject("EngineSound", &sounds->transform())
                    ->AddComponent<cs::AudioSource>();
    hum->clip = engineClip;
    hum->loop = true;
    hum->volume = 0.5f;
    if (auto* engineSound = root.GetComponent<CarEngineSound>()) {
      engineSound->source = hum;
      // The hum obeys the sound setting like every other sound; the setting
      // changes only in the menus, so it is read when the level is built.
      engineSound->soundOn = Constants::isSoundOn(cs::PlayerPrefs::Of(scene.engine()));
    }
    const auto* vehicle = root.GetComponent<cs::VehicleController>();
    auto* body = root.AddComponent<cs::MeshRenderer>();
    Shapes::SetCarBody(*body, CarBuilder::BodyLayout(*vehicle, car.size, {0, 0.35f, 0}));
    body->SetMaterial({car.name + "Paint", glm::vec4(car.body, 1.0f), 0.6f, false});
    CarLook::AddParts(root, car, body->offset());
    // The guide arrow over the roof, turned along the road ahead: a thick
    // flat arrow whose face ArrowPointer keeps turned to the camera, its
    // head raised, so it reads from any side and never shows its edge.
    cs::GameObject* arrow = scene.CreateGameObject("Arrow", &root.transform());
    arrow->tag = "Arrow";
    arrow->transform().SetLocalPosition({0, car.size.y + 0.9f, 0});
    cs::GameObject* arrowFace = scene.CreateGameObject("ArrowLook", &arrow->transform());
    arrowFace->transform().SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});
    auto* arrowLook = arrowFace->AddComponent<cs::MeshRenderer>();
    Shapes::Set(*arrowLook, Shape::Arrow, {0.85f, 0.26f, 1.5f});
    arrowLook->SetMaterial({"GuideArrow", {0.2f, 0.95f, 0.3f, 1.0f}, 0.2f, true});
    root.AddComponent<ArrowPointer>();
    manager->CarsList.emplace_back(&root);
    if (manager->mission) manager->mission->carHalfSize = {car.size.x * 0.5f, car.size.z * 0.5f};
  }

  cs::GameObject* camera = scene.CreateGameObject("MainCamera");
  camera->tag = "MainCamera";
  auto* chase = camera->AddComponent<cs::FollowCamera>();
  // A chase camera that keeps up with a turn and looks into it.
  chase->damping = 9.0f;
  chase->lookAhead = 3.0f;
  chase->lookAtHeight = 0.5f;  // keeps the car in the lower middle of the view
  manager->cam = chase;

  // Where the endless car starts (the endless track itself is pooled pieces).
  cs::GameObject* endlessStart = scene.CreateGameObject("EndlessStart");
  manager->startingPointEndless = endlessStart;
  manager->trackStartingPoint = endlessStart;
  EndlessTrackBuilder::Fill(*manager, track, scene);

  const RunOptions& run = RunOptions::Of(scene.engine());
  if (run.autoplay != RunOptions::Autoplay::Off) {
    auto* driver = scene.CreateGameObject("AutoDriver")->AddComponent<AutoDriver>();
    driver->quitWhenLevelEnds = run.quitWhenLevelEnds;
    driver->crashFirst = run.autoplay == RunOptions::Autoplay::Crash;
    // The mission menu's driver goes back to it after each job; a run the
    // menus started goes back to them when the next level wants another car.
    if (mission && mission->fromMenuAutoplay)
      driver->menuBeforeNext = [] { return true; };
    else if (MenuRun::Of(scene.engine()).autoplayLevelsStarted > 0)
      driver->menuBeforeNext = [details = CarSelectionUI::DetailsFor(roster),
                                prefs = &cs::PlayerPrefs::Of(scene.engine())] {
        return MenuAutoplay::WantsMenu(*prefs, details, LevelDataLoader::kLevelCount);
      };
    driver->gameObject().AddComponent<EndlessDriver>();
  }
}

}  // namespace curbside
