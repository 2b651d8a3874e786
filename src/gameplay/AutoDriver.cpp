#include "gameplay/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "gameplay/CarControls.h"
#include "gameplay/DriveRoute.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelHud.h"
#include "gameplay/MissionJob.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/physics/VehicleController.h"

namespace curbside {

namespace {
// Holds or lets go of the controls' accelerator, which the fuel gauge counts.
void HoldGas(cs::Engine& engine, bool held) {
  if (GameManager* gm = GameManager::instance(engine).Get(); gm && gm->controls)
    gm->controls->gasHeld = held;
}
}  // namespace

void AutoDriver::EarlyUpdate() {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm) return;
  cs::VehicleController* vehicle = VehicleOf(gm->Car());
  if (gm->isGameComplete || gm->isGameOver) {
    Release(vehicle);
    if (gm->isGameOver && crashFirst) {
      crashed_ = true;
      wasOver_ = true;
      PressRespawn();
    }
    HandleEnd();
    return;
  }
  endSince_ = -1.0;
  acted_ = false;
  // The recommendation pop-up holds the countdown; a driver closes it.
  if (gm->uiManager && gm->uiManager->RecommendationShown()) gm->uiManager->ContinueBtn();
  if (gm->uiManager && gm->uiManager->PauseShown()) {
    const double now = time().unscaledTime();
    if (pausedSince_ < 0.0) pausedSince_ = now;
    if (now - pausedSince_ + 1e-9 >= resumeDelay) {
      gm->uiManager->ResumeGame();
      pausedSince_ = -1.0;
    }
    Release(vehicle);
    return;
  }
  pausedSince_ = -1.0;
  if (!gm->isGameStarted || !vehicle) return;
  // The endless track has no level route: EndlessDriver steers there.
  if (gm->ModeName == GameManager::GameMode::Endless) return;
  const DriveRoute* route = RouteOf(gm->currlevel.Get());
  if (!route || route->waypoints.empty()) {
    Release(vehicle);
    return;
  }
  if (wasOver_) {
    // Respawned: pick the route up again where the car now stands.
    wasOver_ = false;
    index_ = NearestWaypoint(*route, vehicle->transform().position());
  }
  if (crashFirst && !crashed_) {
    cs::GameObject* hurdle = FirstHurdle();
    if (!hurdle) {
      // No hurdle on this level: rev against the brake until the tank is dry.
      Release(vehicle);
      HoldGas(engine(), true);
      return;
    }
    const glm::vec3 at = hurdle->transform().position();
    if (glm::length(at - vehicle->transform().position()) < chargeDistance) {
      Charge(*vehicle, at);
      return;
    }
  }
  Drive(*vehicle, *route);
}

cs::VehicleController* AutoDriver::VehicleOf(cs::GameObject* car) {
  cs::VehicleController* vehicle = vehicle_.Get();
  if (car != car_.Get() || !vehicle || vehicle->IsPendingDestroy()) {
    car_ = car;
    vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
    vehicle_ = vehicle;
  }
  return vehicle;
}

const DriveRoute* AutoDriver::RouteOf(Level* level) {
  DriveRoute* route = route_.Get();
  if (level != level_.Get() || !route || route->IsPendingDestroy()) {
    level_ = level;
    route = level ? level->GetComponent<DriveRoute>() : nullptr;
    route_ = route;
  }
  return route;
}

void AutoDriver::Charge(cs::VehicleController& vehicle, glm::vec3 target) {
  const cs::Transform& body = vehicle.transform();
  glm::vec3 forward = body.forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
  forward = glm::normalize(forward);
  glm::vec3 to = target - body.position();
  to.y = 0.0f;
  const glm::vec3 dir = glm::length(to) > 1e-4f ? glm::normalize(to) : forward;
  const float angle = std::atan2(glm::cross(forward, dir).y, glm::dot(forward, dir));
  vehicle.steer = std::clamp(angle / glm::radians(30.0f), -1.0f, 1.0f);
  const bool slowEnough = std::abs(vehicle.currentSpeed()) < 40.0f;
  vehicle.throttle = slowEnough ? 1.0f : 0.0f;
  vehicle.brake = slowEnough ? 0.0f : 0.3f;
  vehicle.handbrake = false;
  HoldGas(engine(), slowEnough);
}

void AutoDriver::PressRespawn() {
  GameManager* gm = GameManager::instance(engine()).Get();
  LevelHud* ui = gm ? gm->uiManager.Get() : nullptr;
  if (!ui || !ui->RespawnOffered()) return;
  const double now = time().unscaledTime();
  if (now - lastRespawnPress_ < respawnPressInterval) return;
  lastRespawnPress_ = now;
  ui->PressRespawn();
}

cs::GameObject* AutoDriver::FirstHurdle() const {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm || !gm->currlevel) return nullptr;
  // Depth first in build order: the level file lists its items in driving order.
  std::vector<cs::Transform*> stack{&gm->currlevel->transform()};
  while (!stack.empty()) {
    cs::Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject().CompareTag("Hurdles") && t->gameObject().activeInHierarchy())
      return &t->gameObject();
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

int AutoDriver::NearestWaypoint(const DriveRoute& route, glm::vec3 position) const {
  int best = 0;
  float bestDistance = 1e30f;
  for (int i = 0; i < static_cast<int>(route.waypoints.size()); ++i) {
    glm::vec3 d = route.waypoints[i].position - position;
    d.y = 0.0f;
    if (glm::length(d) < bestDistance) {
      bestDistance = glm::length(d);
      best = i;
    }
  }
  return best;
}

void AutoDriver::Drive(cs::VehicleController& vehicle, const DriveRoute& route) {
  const auto& points = route.waypoints;
  const cs::Transform& body = vehicle.transform();
  const glm::vec3 pos = body.position();
  auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };

  // Advance past every waypoint reached, or already behind us along the route.
  while (index_ < static_cast<int>(points.size())) {
    const glm::vec3 to = flat(points[index_].position - pos);
    bool passed = false;
    if (index_ + 1 < static_cast<int>(points.size())) {
      const glm::vec3 seg = flat(points[index_ + 1].position - points[index_].position);
      passed = glm::dot(seg, -to) > 0.0f && glm::length(to) < reachRadius * 3.0f;
    }
    if (glm::length(to) > reachRadius && !passed) break;
    ++index_;
  }
  const int last = static_cast<int>(points.size()) - 1;
  const DriveWaypoint& wp = points[std::min(index_, last)];

  glm::vec3 forward = flat(body.forward());
  if (glm::length(forward) < 1e-4f) forward = {0, 0, 1};
  forward = glm::normalize(forward);
  glm::vec3 to = flat(wp.position - pos);
  const float distance = glm::length(to);
  const glm::vec3 dir = distance > 1e-4f ? to / distance : forward;
  // Signed angle from the car's heading to the target; positive = right.
  const glm::vec3 heading = wp.reverse ? -forward : forward;
  float angle = std::atan2(glm::cross(heading, dir).y, glm::dot(heading, dir));
  const float maxSteer = glm::radians(30.0f);
  float steer = std::clamp(angle / maxSteer, -1.0f, 1.0f);
  if (wp.reverse) steer = -steer;  // reversing turns the rear the other way

  const float speed = std::abs(vehicle.currentSpeed());
  float target = wp.speedKmh;
  // Slow for sharp turns and for the last point (the finish or the bay).
  target *= std::clamp(1.2f - std::abs(angle) / glm::radians(60.0f), 0.35f, 1.0f);
  if (index_ >= last) target = std::min(target, std::max(8.0f, distance * 3.0f));
  // A taxi job's stop (the customer, the destination, or here while the
  // customer gets in): slow on the way in and stand on the brake there.
  std::optional<glm::vec3> stop;
  if (GameManager* gm = GameManager::instance(engine()).Get(); gm && gm->mission)
    stop = gm->mission->StopPoint();
  float stopDistance = 1e30f;
  bool stopBehind = false;
  if (stop) {
    const glm::vec3 toStop = flat(*stop - pos);
    stopDistance = glm::length(toStop);
    stopBehind = glm::dot(toStop, forward) < 0.0f;
    // The speed from which braking at about 3 m/s^2 ends at the stop.
    const float reachable = 3.6f * std::sqrt(6.0f * std::max(stopDistance - 0.4f, 0.0f));
    target = std::min(target, std::max(4.0f, reachable));
  }

  float throttle = 0.0f, brake = 0.0f;
  if (speed < target - 2.0f)
    throttle = 1.0f;
  else if (speed > target + 6.0f)
    brake = std::clamp((speed - target) / 20.0f, 0.2f, 1.0f);
  else
    throttle = 0.3f;
  // The route's end where the car must stop (in the bay): on reaching it, or
  // on passing it, stand on the brake so that the car rests there instead
  // of creeping on (and out of the bay) while the bay's timer fills.
  if (index_ >= last && wp.speedKmh <= 0.0f && last > 0) {
    constexpr float kStopRadius = 0.6f;  // metres
    const glm::vec3 approach = flat(points[last].position - points[last - 1].position);
    if (distance < kStopRadius || glm::dot(approach, -to) >= 0.0f) {
      throttle = 0.0f;
      brake = 1.0f;
    }
  }
  if (stop && speed > target + 2.0f) {
    throttle = 0.0f;
    brake = std::clamp((speed - target) / 8.0f, 0.3f, 1.0f);
  }
  if (stop && (stopDistance < 0.5f || (stopBehind && stopDistance < 6.0f))) {
    throttle = 0.0f;
    brake = 1.0f;
  }
  // Moving the wrong way for this waypoint: brake first.
  const float signedSpeed = vehicle.currentSpeed();
  if ((wp.reverse && signedSpeed > 3.0f) || (!wp.reverse && signedSpeed < -3.0f)) {
    throttle = 0.0f;
    brake = 1.0f;
  }
  vehicle.throttle = wp.reverse ? -throttle : throttle;
  vehicle.brake = brake;
  vehicle.steer = steer;
  vehicle.handbrake = false;
  HoldGas(engine(), throttle > 0.0f);
}

void AutoDriver::Release(cs::VehicleController* vehicle) {
  if (vehicle) {
    vehicle->throttle = 0.0f;
    vehicle->steer = 0.0f;
    vehicle->brake = 1.0f;
  }
  HoldGas(engine(), false);
}

void AutoDriver::HandleEnd() {
  GameManager* gm = GameManager::instance(engine()).Get();
  LevelHud* ui = gm ? gm->uiManager.Get() : nullptr;
  if (acted_ || !ui) return;
  // Wait for the panel that closes the level: the complete panel, or the
  // failed panel once its respawn offer is over.
  const bool completeShown = gm->isGameComplete && ui->LevelClearShown();
  const bool failedSettled = gm->isGameOver && ui->GameOverSettled();
  if (!completeShown && !failedSettled) return;
  // The wait counts the seconds the panel is in view: a full-screen ad over
  // it (the level-complete interstitial) holds the panel's stars and this
  // wait alike.
  const double now = time().unscaledTime();
  if (endSince_ < 0.0) {
    endSince_ = now;
    endCovered_ = 0.0;
  } else if (covered()) {
    endCovered_ += time().unscaledDeltaTime();
  }
  if (now - endSince_ - endCovered_ < endScreenDelay) return;
  acted_ = true;
  if (quitWhenLevelEnds) {
    application().Quit();
  } else if (completeShown && menuBeforeNext && menuBeforeNext()) {
    ui->MainMenuButton();
  } else if (completeShown) {
    ui->NextButtonPressed();
  } else {
    ui->RestartGame();
  }
}

}  // namespace curbside
