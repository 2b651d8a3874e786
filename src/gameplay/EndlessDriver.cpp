#include "gameplay/EndlessDriver.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CarControls.h"
#include "gameplay/GameManager.h"
#include "gameplay/PieceRoute.h"
#include "platform/physics/VehicleController.h"

namespace curbside {

namespace {

glm::vec3 Flat(glm::vec3 v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

void EndlessDriver::EarlyUpdate() {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm || gm->ModeName != GameManager::GameMode::Endless) return;
  TakeNewPiece();
  if (gm->isGameOver || gm->isGameComplete || !gm->isGameStarted) return;
  cs::GameObject* car = gm->Car();
  cs::VehicleController* vehicle = vehicle_.Get();
  if (car != car_.Get() || !vehicle || vehicle->IsPendingDestroy()) {
    car_ = car;
    vehicle = car ? car->GetComponent<cs::VehicleController>() : nullptr;
    vehicle_ = vehicle;
  }
  if (!vehicle) return;
  Steer(*vehicle);
}

void EndlessDriver::TakeNewPiece() {
  GameManager* gm = GameManager::instance(engine()).Get();
  cs::GameObject* piece = gm->newTrack.Get();
  if (!piece || piece == lastPiece_.Get()) return;
  lastPiece_ = piece;
  const auto* route = piece->GetComponent<PieceRoute>();
  if (!route) return;
  if (!started_) {
    // The first piece: the line starts at its entry, where the car drops in.
    behind_ = piece->transform().position();
    started_ = true;
  }
  for (const DriveWaypoint& wp : route->waypoints)
    line_.push_back({piece->transform().TransformPoint(wp.position), wp.speedKmh, false});
}

void EndlessDriver::DropPassedPoints(glm::vec3 pos) {
  // Keep the last point: it is the end of the line until the next piece.
  while (line_.size() > 1) {
    const glm::vec3 a = Flat(line_[0].position);
    const glm::vec3 b = Flat(line_[1].position);
    const glm::vec3 p = Flat(pos);
    const bool reached = glm::length(p - a) < reachRadius;
    const bool beyond = glm::dot(b - a, p - a) > 0.0f;
    if (!reached && !beyond) break;
    behind_ = line_.front().position;
    line_.pop_front();
  }
}

glm::vec3 EndlessDriver::Carrot(glm::vec3 pos, float distance) const {
  // Project the car onto the segment it is on, then walk `distance` along
  // the line from there.
  glm::vec3 a = Flat(behind_);
  glm::vec3 b = Flat(line_.front().position);
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-6f ? std::clamp(glm::dot(Flat(pos) - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
  glm::vec3 at = a + ab * t;
  float left = distance;
  std::size_t next = 0;
  while (next < line_.size()) {
    const glm::vec3 to = Flat(line_[next].position);
    const float leg = glm::length(to - at);
    if (leg >= left) return at + (to - at) * (left / leg);
    left -= leg;
    at = to;
    ++next;
  }
  return at;
}

float EndlessDriver::TargetSpeed(glm::vec3 pos) const {
  // The speed asked by the next point, or less where a slower point ahead
  // can only be met by braking from here on.
  float target = line_.front().speedKmh;
  float along = glm::length(Flat(line_.front().position) - Flat(pos));
  for (std::size_t i = 1; i < line_.size() && along < 80.0f; ++i) {
    along += glm::length(Flat(line_[i].position) - Flat(line_[i - 1].position));
    const float v = line_[i].speedKmh / 3.6f;
    const float reachable = std::sqrt(v * v + 2.0f * plannedDeceleration * along) * 3.6f;
    target = std::min(target, reachable);
  }
  return target;
}

void EndlessDriver::Steer(cs::VehicleController& vehicle) {
  CarControls* controls = GameManager::instance(engine())->controls.Get();
  if (line_.empty()) {
    vehicle.throttle = 0.0f;
    vehicle.brake = 1.0f;
    if (controls) controls->gasHeld = false;
    return;
  }
  const cs::Transform& body = vehicle.transform();
  const glm::vec3 pos = body.position();
  DropPassedPoints(pos);

  const float speed = vehicle.currentSpeed();
  glm::vec3 forward = Flat(body.forward());
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const float ahead = lookAhead + lookAheadPerKmh * std::max(speed, 0.0f);
  const glm::vec3 to = Carrot(pos, ahead) - Flat(pos);
  const float distance = glm::length(to);
  const glm::vec3 dir = distance > 1e-4f ? to / distance : forward;
  // Pure pursuit: the arc through the carrot point, as a front-wheel angle.
  const float alpha = std::atan2(glm::cross(forward, dir).y, glm::dot(forward, dir));
  const float wheelbase = vehicle.settings.frontAxle - vehicle.settings.rearAxle;
  const float wheelAngle = std::atan(2.0f * wheelbase * std::sin(alpha) / std::max(distance, 1.0f));
  float steer = std::clamp(wheelAngle / glm::radians(vehicle.settings.steerAngle), -1.0f, 1.0f);

  bool grounded = false;
  for (int i = 0; i < cs::VehicleController::kWheelCount; ++i)
    grounded = grounded || vehicle.WheelGrounded(i);
  // In the air (a jump), keep the wheels straight for the landing.
  if (!grounded) steer = 0.0f;

  const float target = TargetSpeed(pos);
  float throttle = 0.0f, brake = 0.0f;
  if (speed < target - 2.0f)
    throttle = 1.0f;
  else if (speed > target + 4.0f)
    brake = std::clamp((speed - target) / 20.0f, 0.2f, 1.0f);
  else
    throttle = std::clamp(0.4f + (target - speed) * 0.1f, 0.0f, 1.0f);
  vehicle.throttle = throttle;
  vehicle.brake = brake;
  vehicle.steer = steer;
  vehicle.handbrake = false;
  if (controls) controls->gasHeld = throttle > 0.0f;
}

}  // namespace curbside
