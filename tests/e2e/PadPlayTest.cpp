// A new player with only a gamepad (SDL's virtual joystick): from the first
// start on an empty store, with the sample web server on loopback so the
// first start's dialogs come up, the pad's A answers every dialog and
// crosses the menus on what the game focuses first, and the stick and the
// trigger drive level 1 to its finish. The same path a keyboard takes in
// scripts/first-start-by-keys.sh, in process and frame by frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "core/PrefRules.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/InputSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFocus.h"
#include "platform/web/WebRequests.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/VirtualPad.h"
#include "support/WebFixture.h"

namespace curbside {
namespace {

cs::Window* SharedWindow(std::string& why) {
  static std::string error;
  static cs::Window* window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);  // a hidden window has no focus
    return cs::Window::Open(
               cs::WindowConfig{.width = 1280, .height = 720, .hidden = true, .vsync = false},
               &error)
        .release();
  }();
  why = error;
  return window;
}

class PadPlayTest : public testing::EngineFixture {};

TEST_F(PadPlayTest, ANewPlayerWithOnlyAPadAnswersTheDialogsCrossesTheMenusAndFinishesLevelOne) {
  std::string why;
  cs::Window* window = SharedWindow(why);
  if (!window) GTEST_SKIP() << "no window on this machine: " << why;
  auto server = testing::StartSampleServer();
  ASSERT_NE(server, nullptr);
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  PrefRules::Install(prefs());
  cs::WebRequests& web = cs::WebRequests::Of(engine);
  web.SetBase(server->origin());
  web.SetPollWait(0.01);  // replies land in the next frame, as at 60 a second
  cs::AudioSystem::Install(engine);
  cs::SimulatedAdNetwork::Settings ads;
  ads.autoPlay = false;  // the player closes the adverts, as in a window
  cs::SimulatedAdNetwork::Install(engine, ads);
  cs::InputSystem::Install(engine, *window);
  RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
  SceneRegistry::RegisterAll(engine);
  testing::VirtualPad pad;
  if (!pad.ok()) GTEST_SKIP() << "SDL made no virtual joystick";
  std::vector<std::string> dialogs;
  std::string story;  // the run's events, but its sounds, for a failure's message
  engine.events().SetSink([&](const cs::GameEvent& e) {
    const std::string line = cs::GameEvents::ToJson(e);
    if (line.find("\"dialog_opened\"") != std::string::npos) dialogs.push_back(line);
    if (line.find("\"sound\"") == std::string::npos) story += line + "\n";
  });

  sceneManager().LoadScene(SceneRegistry::kFirstScene);
  Step(0.0);
  cs::UiFocus& focus = cs::UiFocus::Of(engine);
  std::vector<std::string> pressed;
  std::size_t next = 0;
  int held = -1;  // frames left of an A press
  GameManager* gm = nullptr;
  for (int frame = 0; frame < 60 * 240; ++frame) {
    gm = GameManager::instance(engine).Get();
    if (gm && gm->isGameComplete) break;
    const bool driving = gm && gm->isGameStarted && !gm->isGameOver && time().timeScale() > 0.0f;
    cs::GameObject* car = gm ? gm->Car() : nullptr;
    if (driving && car) {
      // The stick aims at the route's next point; the trigger holds the speed.
      const auto* route = FindObjectOfType<DriveRoute>();
      ASSERT_NE(route, nullptr);
      const auto& points = route->waypoints;
      auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
      const glm::vec3 pos = car->transform().position();
      while (next + 1 < points.size() && glm::length(flat(points[next].position - pos)) < 6.0f)
        ++next;
      const glm::vec3 to = flat(points[next].position - pos);
      glm::vec3 forward = flat(car->transform().forward());
      forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
      const glm::vec3 dir = glm::length(to) > 1e-4f ? glm::normalize(to) : forward;
      const float angle = std::atan2(glm::cross(forward, dir).y, glm::dot(forward, dir));
      const float speed = car->GetComponent<cs::VehicleController>()->currentSpeed();
      const float want = std::min(points[next].speedKmh, 45.0f);
      pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, std::clamp(angle * 3.0f, -1.0f, 1.0f));
      pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, speed < want - 1.0f ? 1.0f : 0.0f);
      pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, speed > want + 4.0f ? 1.0f : 0.0f);
    } else {
      pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
      pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
      // Twice a second, A presses what the game focused (a player reading
      // the ring): the intro's SKIP, a dialog's answer, PLAY...
      if (held < 0 && frame % 30 == 0) {
        focus.Refresh();
        if (cs::Button* b = focus.focused()) {
          pressed.push_back(b->gameObject().name);
          pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
          held = 3;
        }
      }
    }
    if (held == 0) pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    if (held >= 0) --held;
    Step(kFrame);
  }
  std::string path;
  for (const std::string& name : pressed) path += name + " ";
  ASSERT_NE(gm, nullptr) << "never reached the level; A pressed: " << path;
  EXPECT_TRUE(gm->isGameComplete) << "A pressed: " << path << "\n" << story;
  EXPECT_FALSE(dialogs.empty()) << "the first start's dialogs came up";
  for (const char* step : {"SkipButton", "PlayButton", "LevelNextButton", "CarPlayButton"})
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), step), pressed.end()) << step;
  prefs().Install(nullptr);
}

}  // namespace
}  // namespace curbside
