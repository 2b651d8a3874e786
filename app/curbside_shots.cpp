// Takes the game's screenshots without a display (SDL's offscreen driver):
// each shot starts a fresh engine on an in-memory preference store, steps it
// with a fixed frame time to the moment it shows (pressing the buttons a
// player would press, or letting the built-in driver play) and writes
// OUTDIR/NAME.png. Used by scripts/screenshots.sh.
//
//   curbside_shots OUTDIR [--size WxH] [--only NAME[,NAME...]] [--prefix P] [--shadows on|off]
//                  [--gl gl|es]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameIdentity.h"
#include "gameplay/AutoDriver.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/PieceRoute.h"
#include "hud/UIManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/DataRoot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiServer.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"

namespace {

// Shots advance by this fixed step and never by the wall clock, so the seconds given below are
// game time.
constexpr double kFrame = 1.0 / 60.0;
// Frames a condition may take before the shot gives up (five minutes of play).
constexpr long long kPatience = 60LL * 300;

class Session {
 public:
  // `shadows`: whether the pictures show the sun's shadows (as the game does
  // unless --shadows off).
  Session(cs::Window& window, curbside::RunOptions::Autoplay autoplay, bool shadows) {
    store_ = cs::PrefStore::OpenInMemory();
    // The pictures are made offline: nothing of theirs comes from the network.
    engine_ = std::make_unique<cs::Engine>(cs::EngineConfig{
        .headless = true, .seed = 1, .identity = curbside::GameIdentity::Get(), .offline = true});
    engine_->logTail().SetEcho(false);
    engine_->application().dataRoot().SetProgramFolder(cs::SdlPlatform::BaseFolder());
    cs::PlayerPrefs::Of(*engine_).Install(store_.get());
    auto& run = curbside::RunOptions::Of(*engine_);
    run.autoplay = autoplay;
    run.quitWhenLevelEnds = false;
    // No input layer here: the interface is told the window's size itself.
    cs::UiServer::Of(*engine_).SetScreenSize(glm::vec2(window.drawableSize()));
    cs::AudioSystem::Install(*engine_);
    cs::SimulatedAdNetwork::Settings ads;
    ads.latencySeconds = 0.1f;
    cs::SimulatedAdNetwork::Install(*engine_, ads);
    renderer_ = &cs::Renderer::Install(*engine_, window, engine_->application().dataRoot().Path());
    renderer_->shadows = shadows;
    curbside::SceneRegistry::RegisterAll(*engine_);
    engine_->events().SetSink([this](const cs::GameEvent& e) { events_.push_back(e); });
  }
  // The engine goes before the store its preferences write to.
  ~Session() { engine_.reset(); }

  cs::Engine& engine() { return *engine_; }
  cs::PlayerPrefs& prefs() { return cs::PlayerPrefs::Of(*engine_); }
  const std::vector<cs::GameEvent>& events() const { return events_; }

  // LoadScene is followed by a step of zero length, which builds the scene without moving game
  // time; callers can look objects up as soon as this returns.
  void Load(const std::string& scene) {
    engine_->sceneManager().LoadScene(scene);
    engine_->Step(0.0);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under an integer
    // loses none: 1.5 seconds is 90 steps, 0.8 is 48.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine_->Step(kFrame);
  }
  // The condition is tested before each step, so one that already holds costs no frame. After
  // 18000 steps (60 * 300) it returns false, and the shot counts as failed.
  bool RunUntil(const std::function<bool()>& done) {
    for (long long i = 0; i < kPatience; ++i) {
      if (done()) return true;
      engine_->Step(kFrame);
    }
    return false;
  }
  // Presses the button component directly, with no pointer input, then steps once so the game can
  // react. A missing object and an object without a Button are reported alike.
  bool Press(const std::string& name) {
    cs::GameObject* go = engine_->Find(name);
    auto* b = go ? go->GetComponent<cs::Button>() : nullptr;
    if (!b) {
      std::cerr << "curbside_shots: no button '" << name << "'\n";
      return false;
    }
    b->Press();
    engine_->Step(kFrame);
    return true;
  }
  // The built-in driver stops, so an end screen stays as it opened.
  void StopDriver() {
    for (auto* d : engine_->FindObjectsOfType<curbside::AutoDriver>()) d->SetEnabled(false);
  }
  bool Write(const std::string& path) {
    // Draws afresh before reading back, so the picture shows the state after the last step.
    renderer_->DrawFrame(*engine_);
    glm::ivec2 size{0};
    const auto pixels = renderer_->ReadPixels(size);
    return cs::Screenshot::WritePng(path, size, pixels);
  }

 private:
  std::unique_ptr<cs::PrefStore> store_;
  std::unique_ptr<cs::Engine> engine_;
  // Points at the renderer installed on engine_; it is not owned here and must not be used once
  // the engine is reset.
  cs::Renderer* renderer_ = nullptr;
  std::vector<cs::GameEvent> events_;
};

// Takes a pointer to member, so one function serves every UIManager panel. A scene without a
// UIManager, or with the panel reference empty, counts as "not up", which lets RunUntil poll it
// from the first frame.
bool PanelUp(cs::Engine& engine, cs::Ref<cs::GameObject> curbside::UIManager::*panel) {
  auto* ui = engine.FindObjectOfType<curbside::UIManager>();
  return ui && (ui->*panel) && (ui->*panel)->activeSelf();
}

void Prepare(Session& s, int level, int car) {
  s.prefs().SetInt("CarRecommended", 1);
  s.prefs().SetInt("Mode", 1);
  s.prefs().SetInt("SelectedLevel", level);
  s.prefs().SetInt("SelectedVehicle_", car);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: curbside_shots OUTDIR [--size WxH] [--only NAME,...] [--prefix P] "
                 "[--shadows on|off] [--gl gl|es]\n";
    return 2;
  }
  const std::string out = argv[1];
  int width = 1280, height = 720;
  std::set<std::string> only;
  bool shadows = true;
  cs::GlApi api = cs::GlApi::Desktop;
  std::string prefix;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) continue;
    if (flag == "--shadows" && (value == "on" || value == "off")) {
      shadows = value == "on";
      continue;
    }
    if (flag == "--gl" && cs::GlApiNamed(value)) {
      api = *cs::GlApiNamed(value);
      continue;
    }
    if (flag == "--prefix") {
      prefix = value;
      continue;
    }
    if (flag == "--only") {
      std::stringstream s(value);
      for (std::string n; std::getline(s, n, ',');) only.insert(n);
      continue;
    }
    std::cerr << "curbside_shots: bad flag '" << flag << " " << value
              << "'; use --size 1280x720, --only main_menu,settings, --prefix wide_, --shadows "
                 "off or --gl es\n";
    return 2;
  }
  // Quiet: what is logged before and between the sessions stays here (each
  // session's engine keeps its own lines, silenced too).
  cs::LogTail quiet;
  quiet.SetEcho(false);
  std::error_code made;
  std::filesystem::create_directories(out, made);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string why;
  auto window =
      cs::Window::Open(cs::WindowConfig{.title = curbside::GameIdentity::Get().productName,
                                        .width = width,
                                        .height = height,
                                        .hidden = true,
                                        .vsync = false,
                                        .api = api},
                       &why);
  if (!window) {
    std::cerr << "curbside_shots: no " << (api == cs::GlApi::Es ? "OpenGL ES 3.0" : "GL 3.3")
              << " context: " << why << "\n";
    return 1;
  }
  using Autoplay = curbside::RunOptions::Autoplay;
  using curbside::UIManager;

  int failures = 0;
  auto take = [&](const std::string& name, Autoplay autoplay,
                  const std::function<bool(Session&)>& play) {
    if (!only.empty() && !only.count(name)) return;
    Session s(*window, autoplay, shadows);
    const bool ok = play(s) && s.Write(out + "/" + prefix + name + ".png");
    std::cout << (ok ? "wrote " : "FAILED ") << out << "/" << prefix << name << ".png\n";
    if (!ok) ++failures;
  };
  auto inMenu = [](Session& s, std::vector<std::string> presses) {
    s.prefs().SetInt("VideoPlayCounter", 1);  // the intro has its own shots
    s.prefs().SetInt("TotalCash", 2500);
    s.prefs().SetInt("CurrentLevel", 4);
    // The level grid's record of the levels done.
    s.prefs().SetInt("LevelStars_1", 5);
    s.prefs().SetInt("LevelStars_2", 3);
    s.prefs().SetInt("LevelStars_3", 2);
    // A player who has rated the game: the rating prompt stays away.
    s.prefs().SetString("RateUsClicked", "true");
    s.Load(curbside::MainMenuScene::kName);
    s.Run(1.5);
    for (const std::string& p : presses) {
      if (!s.Press(p)) return false;
      s.Run(0.8);
    }
    return true;
  };
  auto driving = [](Session& s, int level, int car, double seconds) {
    Prepare(s, level, car);
    s.Load(curbside::GamePlayScene::kName);
    s.Run(seconds);
    return true;
  };

  take("main_menu", Autoplay::Off, [&](Session& s) { return inMenu(s, {}); });
  take("exit_card", Autoplay::Off, [&](Session& s) { return inMenu(s, {"ExitButton"}); });
  take("settings", Autoplay::Off, [&](Session& s) { return inMenu(s, {"SettingsButton"}); });
  take("level_grid", Autoplay::Off, [&](Session& s) { return inMenu(s, {"PlayButton"}); });
  // The car screen opens on the selected car (the starter Hatch here).
  take("car_screen", Autoplay::Off, [&](Session& s) {
    return inMenu(s, {"PlayButton", "Level3", "LevelNextButton", "PreviousCar"});
  });
  take("car_screen_hatch", Autoplay::Off, [&](Session& s) {
    return inMenu(s, {"PlayButton", "Level3", "LevelNextButton"});
  });
  take("car_screen_pickup", Autoplay::Off, [&](Session& s) {
    return inMenu(s, {"PlayButton", "Level3", "LevelNextButton", "NextCar", "NextCar"});
  });
  take("car_screen_f1", Autoplay::Off, [&](Session& s) {
    return inMenu(s, {"PlayButton", "Level3", "LevelNextButton", "NextCar", "NextCar", "NextCar",
                      "NextCar", "NextCar"});
  });
  take("steering_chooser", Autoplay::Off, [&](Session& s) {
    return inMenu(s, {"PlayButton", "Level3", "LevelNextButton", "CarPlayButton"});
  });
  // The intro on a first visit: the customer hailing the taxi, and the drop-off.
  take("intro_call", Autoplay::Off, [&](Session& s) {
    s.Load(curbside::MainMenuScene::kName);
    s.Run(12.8);
    return true;
  });
  take("intro_drop_off", Autoplay::Off, [&](Session& s) {
    s.Load(curbside::MainMenuScene::kName);
    s.Run(30.0);
    return true;
  });
  // The mission menu's level screen: two levels open (one with stars), the
  // rest locked.
  take("mission_levels", Autoplay::Off, [&](Session& s) {
    s.prefs().SetFloat("PolicyAgreed", 1.0f);
    s.prefs().SetInt("MissionMode_1", 2);
    s.prefs().SetInt("MissionModeStars_1_1", 3);
    s.Load("MissionMenu");
    s.Run(1.5);
    if (s.engine().Find("DailyBonusClose")) s.Press("DailyBonusClose");
    s.Run(0.3);
    if (!s.Press("MissionMode1")) return false;
    s.Run(1.0);
    return true;
  });
  // Level 1 as a player reaches it, through the menus: the menu's top banner
  // stays up in play, above the HUD's top row.
  take("level1_from_menus", Autoplay::Off, [&](Session& s) {
    if (!inMenu(s, {"PlayButton", "Level1", "LevelNextButton", "CarPlayButton", "SteeringButtons"}))
      return false;
    s.Run(10.0);
    return true;
  });
  // Taxi missions: the level screen with a mission's objectives, PLAY with
  // no energy, and a job's pick-up, drop-off, precision bay and end panel.
  auto inMissionMenu = [](Session& s, std::vector<std::string> presses) {
    s.prefs().SetFloat("PolicyAgreed", 1.0f);
    s.prefs().SetString("RateUsClicked", "true");
    s.prefs().SetInt("HasLogin", 0);
    s.prefs().SetInt("MissionMode_1", 3);
    s.prefs().SetInt("MissionModeStars_1_1", 3);
    s.prefs().SetInt("MissionModeStars_1_2", 2);
    s.Load("MissionMenu");
    s.Run(1.5);
    presses.insert(presses.begin(), "DailyBonusClose");  // the day's gift waits for later
    for (const std::string& p : presses) {
      if (!s.Press(p)) return false;
      s.Run(0.8);
    }
    return true;
  };
  auto mission = [](Session& s, int mode, int level, double seconds) {
    curbside::MissionChoice::Of(s.engine()).pending =
        curbside::MissionChoice::Mission{.mode = mode, .level = level};
    s.Load(curbside::GamePlayScene::kName);
    s.Run(seconds);
    return true;
  };
  take("mission_level_screen", Autoplay::Off, [&](Session& s) {
    return inMissionMenu(s, {"MissionMode1", "MissionLevel3"});
  });
  take("mission_out_of_energy", Autoplay::Off, [&](Session& s) {
    s.prefs().SetFloat("Energy", 0.0f);
    return inMissionMenu(s, {"MissionMode1", "MissionLevel1", "MissionPlayButton"});
  });
  take("mission_pickup", Autoplay::Drive, [&](Session& s) { return mission(s, 1, 1, 13.0); });
  take("mission_boarding", Autoplay::Drive, [&](Session& s) { return mission(s, 1, 1, 15.6); });
  take("mission_dropoff", Autoplay::Drive, [&](Session& s) { return mission(s, 1, 1, 28.5); });
  take("mission_precision_bay", Autoplay::Drive,
       [&](Session& s) { return mission(s, 3, 1, 29.0); });
  take("mission_rush_hour", Autoplay::Drive, [&](Session& s) { return mission(s, 2, 2, 22.0); });
  take("mission_complete", Autoplay::Drive, [&](Session& s) { return mission(s, 1, 1, 44.0); });
  take("level1_finish_crowd", Autoplay::Drive, [&](Session& s) { return driving(s, 1, 0, 21.0); });
  take("level1_start", Autoplay::Drive, [&](Session& s) { return driving(s, 1, 0, 6.0); });
  take("level3_mid_drive", Autoplay::Drive, [&](Session& s) { return driving(s, 3, 1, 16.0); });
  take("level8", Autoplay::Drive, [&](Session& s) { return driving(s, 8, 2, 14.0); });
  take("level6_docks", Autoplay::Drive, [&](Session& s) { return driving(s, 6, 1, 14.0); });
  take("level7_night", Autoplay::Drive, [&](Session& s) { return driving(s, 7, 1, 12.0); });
  take("level10_town", Autoplay::Drive, [&](Session& s) { return driving(s, 10, 1, 20.0); });
  take("level9_f1", Autoplay::Drive, [&](Session& s) { return driving(s, 9, 6, 12.0); });
  take("level5_at_bay", Autoplay::Drive, [&](Session& s) {
    Prepare(s, 5, 1);
    s.Load(curbside::GamePlayScene::kName);
    return s.RunUntil([&] {
      cs::GameObject* t = s.engine().Find("ParkingTimerPanel");
      return t && t->activeSelf();
    }) && (s.Run(0.6), true);
  });
  take("level_complete", Autoplay::Drive, [&](Session& s) {
    Prepare(s, 1, 0);
    s.Load(curbside::GamePlayScene::kName);
    if (!s.RunUntil([&] { return PanelUp(s.engine(), &UIManager::levelClearPanel); })) return false;
    s.StopDriver();
    s.Run(2.5);
    return true;
  });
  take("level_failed", Autoplay::Crash, [&](Session& s) {
    Prepare(s, 2, 0);
    s.Load(curbside::GamePlayScene::kName);
    if (!s.RunUntil([&] { return PanelUp(s.engine(), &UIManager::gameOverPanel); })) return false;
    s.StopDriver();
    s.Run(1.5);
    return true;
  });
  // Bends, seen from the chase camera as the car drives into them: the road,
  // its lane marks and kerbs rounding the corner.
  auto intoBend = [](Session& s, int level, int car, glm::vec2 from, glm::vec2 heading) {
    Prepare(s, level, car);
    s.Load(curbside::GamePlayScene::kName);
    return s.RunUntil([&] {
      cs::GameObject* player = s.engine().FindWithTag("Player");
      if (!player) return false;
      const glm::vec3 p = player->transform().position();
      return glm::dot(glm::vec2(p.x, p.z) - from, heading) > 0.0f;
    });
  };
  take("level3_bend", Autoplay::Drive, [&](Session& s) {
    return intoBend(s, 3, 1, {0, 96}, {0, 1});
  });
  take("level5_bend", Autoplay::Drive, [&](Session& s) {
    return intoBend(s, 5, 1, {0, 78}, {0, 1});
  });
  take("level8_bend", Autoplay::Drive, [&](Session& s) {
    return intoBend(s, 8, 2, {0, 88}, {0, 1});
  });
  take("level8_second_bend", Autoplay::Drive, [&](Session& s) {
    return intoBend(s, 8, 2, {118, 0}, {1, 0});
  });
  take("endless_bend", Autoplay::Drive, [&](Session& s) {
    s.prefs().SetInt("CarRecommended", 1);
    s.prefs().SetInt("Mode", 2);
    s.Load(curbside::GamePlayScene::kName);
    // The car a few metres into a piece whose driving line swerves to the
    // side (a lane shift or the S-bend).
    return s.RunUntil([&] {
      cs::GameObject* player = s.engine().FindWithTag("Player");
      if (!player) return false;
      const float z = player->transform().position().z;
      for (auto* piece : s.engine().FindObjectsOfType<curbside::PieceRoute>()) {
        bool swerves = false;
        for (const auto& wp : piece->waypoints) swerves = swerves || std::abs(wp.position.x) > 2.9f;
        const float into = z - piece->transform().position().z;
        if (swerves && into > 3.0f && into < 7.0f) return true;
      }
      return false;
    });
  });
  take("endless_bridge", Autoplay::Drive, [&](Session& s) {
    s.prefs().SetInt("CarRecommended", 1);
    s.prefs().SetInt("Mode", 2);
    s.Load(curbside::GamePlayScene::kName);
    auto onBridge = [&] {
      for (const cs::GameEvent& e : s.events())
        if (e.type == "boss_section")
          if (const auto* k = e.Get("kind"); k && std::get<std::string>(*k) == "bridge")
            return true;
      return false;
    };
    if (!s.RunUntil(onBridge)) return false;
    s.Run(1.2);
    return true;
  });
  return failures == 0 ? 0 : 1;
}
