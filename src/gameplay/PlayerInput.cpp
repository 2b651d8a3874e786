#include "gameplay/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "core/Constants.h"
#include "gameplay/AutoDriver.h"
#include "gameplay/CarControls.h"
#include "gameplay/GameManager.h"
#include "gameplay/KeyBindings.h"
#include "gameplay/LevelHud.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/VehicleController.h"
#include "platform/physics/VehicleTuning.h"

namespace curbside {

namespace {
// The value of larger magnitude.
float Stronger(float a, float b) {
  return std::abs(b) > std::abs(a) ? b : a;
}
}  // namespace

void PlayerInput::Start() {
  buttonSteering_ = Constants::GetVehicleControl(prefs()) == "buttons";
  // The level's start is where the tilt is calibrated: at the first
  // reading while it is driven.
  tiltCalibrated_ = false;
  // The driving keys the player chose in the settings.
  if (cs::Input* in = cs::Input::Of(engine())) KeyBindings::Load(prefs(), *in);
  if (LevelHud* hud = ui.Get()) hud->ShowSteeringButtons(buttonSteering_);
  autopilot_ = FindObjectOfType<AutoDriver>() != nullptr;
}

void PlayerInput::EarlyUpdate() {
  cs::Input* in = cs::Input::Of(engine());
  // The built-in driver drives, but a window that loses the focus pauses
  // all the same (the driver resumes).
  if (autopilot_) {
    if (in) HandlePause(false, in->focusLost());
    return;
  }
  if (in) HandlePause(in->Pressed(cs::Input::Key::Pause), in->focusLost());

  GameManager* gm = GameManager::instance(engine()).Get();
  cs::GameObject* car = gm ? gm->Car() : nullptr;
  auto* vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
  CarControls* controls = gm ? gm->controls.Get() : nullptr;
  const bool running = gm && gm->isGameStarted && !gm->isGameComplete && !gm->isGameOver &&
                       time().timeScale() > 0.0f;
  ShowKeys(running && vehicle ? in : nullptr);
  if (!running || !vehicle) {
    if (driving_) Rest(vehicle, controls);
    return;
  }
  driving_ = true;
  // The arrows, Space and Enter drive now, not the interface's focus.
  if (in) in->TakeKeysForDriving();
  Drive(*vehicle, controls);
}

void PlayerInput::ShowKeys(const cs::Input* in) {
  using Key = cs::Input::Key;
  auto held = [in](Key key) { return in && in->Held(key); };
  if (LevelHud* hud = ui.Get())
    hud->ShowKeysHeld(held(Key::Up), held(Key::Down), held(Key::Left), held(Key::Right));
}

void PlayerInput::OnApplicationPause(bool paused) {
  if (paused) HandlePause(false, true);  // as losing the focus does
}

void PlayerInput::HandlePause(bool togglePressed, bool focusLost) {
  LevelHud* u = ui.Get();
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!u || !gm) return;
  if (u->PauseShown()) {
    if (togglePressed) u->ResumeGame();
    return;
  }
  const bool popup = u->RecommendationShown();
  const bool playing = gm->isGameStarted && !gm->isGameComplete && !gm->isGameOver && !popup &&
                       time().timeScale() > 0.0f;
  // Losing the focus pauses without the pause's ad: the player did not ask.
  if (playing && togglePressed)
    u->PauseGame();
  else if (playing && focusLost)
    u->PauseUnasked();
}

float PlayerInput::TiltAngle(glm::vec3 gravity) {
  // Held in landscape, the device rolls about its long side: the angle of
  // gravity in the screen's plane, from straight down the screen's y.
  return std::atan2(gravity.x, std::max(1e-3f, std::hypot(gravity.y, gravity.z))) *
         (180.0f / 3.14159265f);
}

float PlayerInput::TiltSteer(glm::vec3 gravity) {
  const float angle = TiltAngle(gravity);
  // Calibrated on the first reading of the level: however the player holds
  // the device when the level starts is straight ahead.
  if (!tiltCalibrated_) {
    tiltCalibrated_ = true;
    tiltCentre_ = angle;
  }
  const float off = angle - tiltCentre_;
  const float beyond = std::max(0.0f, std::abs(off) - tiltDeadZone);
  const float span = std::max(1e-3f, tiltFullLock - tiltDeadZone);
  return std::copysign(std::min(1.0f, beyond / span), off);
}

float PlayerInput::TurnRateAt(float kmh, const cs::VehicleTuning& tuning) const {
  const float v = std::abs(kmh) / 3.6f;
  const float wheelbase = std::max(0.5f, tuning.frontAxle - tuning.rearAxle);
  const float lock = glm::radians(std::clamp(tuning.steerAngle, 1.0f, 60.0f));
  const float tightest = wheelbase / std::tan(lock);
  const float radius = tightest + v * std::max(0.0f, radiusGrowth);
  return std::min(glm::degrees(v / radius), std::max(1.0f, maxTurnRate));
}

float PlayerInput::SteerAt(float kmh, float command, const cs::VehicleTuning& tuning) const {
  const float v = std::abs(kmh) / 3.6f;
  const float wheelbase = std::max(0.5f, tuning.frontAxle - tuning.rearAxle);
  const float lock = glm::radians(std::clamp(tuning.steerAngle, 1.0f, 60.0f));
  // The circle asked for: at a crawl the tightest the wheels give.
  float curvature = std::tan(lock) / wheelbase;  // 1 / metres
  if (v > 0.1f) curvature = std::min(curvature, glm::radians(TurnRateAt(kmh, tuning)) / v);
  const float angle = std::atan(wheelbase * curvature * std::clamp(command, -1.0f, 1.0f));
  return std::clamp(angle / lock, -1.0f, 1.0f);
}

void PlayerInput::FixedUpdate() {
  cs::VehicleController* vehicle = vehicle_.Get();
  if (!driving_ || !vehicle) return;
  const bool easing = std::abs(steerInput_) < std::abs(command_) || steerInput_ * command_ < 0.0f;
  const float step = (easing ? returnRate : steerRate) * time().fixedDeltaTime();
  command_ += std::clamp(steerInput_ - command_, -step, step);
  vehicle->steer = SteerAt(vehicle->currentSpeed(), command_, vehicle->settings);
}

void PlayerInput::Drive(cs::VehicleController& vehicle, CarControls* controls) {
  using Key = cs::Input::Key;
  const cs::Input* in = cs::Input::Of(engine());
  // The on-screen controls held now.
  const bool gasButton = controls && controls->gasButton;
  const bool brakeButton = controls && controls->brakeButton;
  const bool leftButton = controls && controls->leftButton;
  const bool rightButton = controls && controls->rightButton;
  float ahead = gasButton ? 1.0f : 0.0f;
  float back = brakeButton ? 1.0f : 0.0f;
  float steer = 0.0f;
  bool handbrake = false;
  if (buttonSteering_) {
    const double now = time().unscaledTime();
    if (ahead > 0.0f || back > 0.0f) {
      lastPedal_ = ahead > 0.0f ? 1 : -1;
      lastPedalTime_ = now;
    }
    // A pedal held just before a steering button goes down stays down with
    // it: the mouse moves from GAS to the arrow without the car coasting.
    const bool steering = leftButton || rightButton;
    if (steering && !wasSteering_)
      latchedPedal_ = now - lastPedalTime_ <= latchGrace ? lastPedal_ : 0;
    if (!steering) latchedPedal_ = 0;
    wasSteering_ = steering;
    if (latchedPedal_ == 1) ahead = 1.0f;
    if (latchedPedal_ == -1) back = 1.0f;
    steer = (rightButton ? 1.0f : 0.0f) - (leftButton ? 1.0f : 0.0f);
  }
  if (in) {
    if (in->Held(Key::Up)) ahead = 1.0f;
    if (in->Held(Key::Down)) back = 1.0f;
    steer =
        Stronger(steer, (in->Held(Key::Right) ? 1.0f : 0.0f) - (in->Held(Key::Left) ? 1.0f : 0.0f));
    handbrake = in->Held(Key::Handbrake) || in->gamepad.handbrake;
    ahead = std::max(ahead, in->gamepad.throttle);
    back = std::max(back, in->gamepad.brake);
    if (!in->viewPointer) pointerHeld_ = false;
    if (!buttonSteering_) {
      if (in->accelerometer) {
        steer = Stronger(steer, TiltSteer(*in->accelerometer));
      } else if (in->gamepad.connected && in->gamepad.steer != 0.0f) {
        steer = Stronger(steer, in->gamepad.steer);
      } else if (in->viewPointer && in->screenSize.x > 0.0f) {
        if (!pointerHeld_) {
          pointerHeld_ = true;
          pointerStartX_ = in->viewPointer->x;
        }
        const float moved = (in->viewPointer->x - pointerStartX_) / in->screenSize.x;
        const float beyond = std::max(0.0f, std::abs(moved) - pointerDeadZone);
        const float span = std::max(1e-3f, pointerFullLock - pointerDeadZone);
        steer = Stronger(steer, std::copysign(std::min(1.0f, beyond / span), moved));
        ahead = 1.0f;
      }
    }
    if (buttonSteering_ && in->gamepad.connected) steer = Stronger(steer, in->gamepad.steer);
  }
  ahead = std::clamp(ahead, 0.0f, 1.0f);
  back = std::clamp(back, 0.0f, 1.0f);

  // The wheels follow in the physics steps (FixedUpdate).
  steerInput_ = std::clamp(steer, -1.0f, 1.0f);
  vehicle_ = &vehicle;

  // Both pedals at once brake; the one alone drives (reverse brakes first).
  vehicle.throttle = (ahead > 0.0f && back > 0.0f) ? 0.0f : ahead - back;
  vehicle.brake = (ahead > 0.0f && back > 0.0f) ? 1.0f : 0.0f;
  vehicle.handbrake = handbrake;
  if (controls) controls->gasHeld = ahead > 0.0f && back <= 0.0f;
}

void PlayerInput::Rest(cs::VehicleController* vehicle, CarControls* controls) {
  driving_ = false;
  steerInput_ = 0.0f;
  command_ = 0.0f;
  pointerHeld_ = false;
  latchedPedal_ = 0;
  lastPedal_ = 0;
  wasSteering_ = false;
  if (vehicle) {
    vehicle->throttle = 0.0f;
    vehicle->steer = 0.0f;
    vehicle->handbrake = false;
  }
  if (controls) controls->gasHeld = false;
}

}  // namespace curbside
