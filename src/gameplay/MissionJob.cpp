/*
 * Runs a taxi job as a state machine over the fares, stepped once a frame by Update. Each fare
 * goes from ToCustomer through Boarding, where Board walks the customer to the car, to
 * ToDestination, where DropOff pays and either moves fareIndex on or ends the level. CheckContacts
 * runs beside the phases and can take the riding fare's tip. The geometry helpers work in the
 * ground plane with x and z only, so height plays no part in zones, bays or contacts.
 */
#include "gameplay/MissionJob.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelHud.h"
#include "gameplay/MissionHud.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/VehicleController.h"

namespace curbside {

namespace {

glm::vec2 Flat(glm::vec3 v) {
  return {v.x, v.z};
}

// Gives a unit heading. A forward vector that points almost straight up or down has no usable
// ground direction, so +z stands in and the division by a near-zero length is avoided.
glm::vec2 Dir(glm::vec3 forward) {
  glm::vec2 f = Flat(forward);
  const float len = glm::length(f);
  return len > 1e-5f ? f / len : glm::vec2(0.0f, 1.0f);
}

// The four corners of a footprint, in the ground plane.
std::array<glm::vec2, 4> Corners(glm::vec3 pos, glm::vec3 forward, glm::vec2 half) {
  // r is f turned a quarter: f = (0, 1) gives r = (1, 0). So half.x is measured across the
  // footprint and half.y along it.
  const glm::vec2 f = Dir(forward), r{f.y, -f.x};
  const glm::vec2 c = Flat(pos);
  return {c + r * half.x + f * half.y, c - r * half.x + f * half.y, c - r * half.x - f * half.y,
          c + r * half.x - f * half.y};
}

constexpr float kWaveEvery = 2.5f;  // seconds between a waiting customer's waves

}  // namespace

bool MissionJob::InsideBay(glm::vec3 pos, glm::vec3 forward, glm::vec2 half, glm::vec3 bay,
                           float bayYaw, glm::vec2 bayHalf) {
  const float yaw = glm::radians(bayYaw);
  // Yaw 0 faces +z and yaw 90 faces +x, the same convention as the atan2(x, z) used to turn the
  // customer.
  const glm::vec2 f{std::sin(yaw), std::cos(yaw)}, r{f.y, -f.x};
  for (glm::vec2 corner : Corners(pos, forward, half)) {
    const glm::vec2 d = corner - Flat(bay);
    // Measures the corner along the bay's own axes, so a rotated bay needs no special case. A
    // corner exactly on the line counts as inside. With a bay half-width of 1.25, a straight car
    // of half-width 0.95 may sit up to 0.30 off centre.
    if (std::abs(glm::dot(d, r)) > bayHalf.x || std::abs(glm::dot(d, f)) > bayHalf.y) return false;
  }
  return true;
}

bool MissionJob::Overlap(glm::vec3 aPos, glm::vec3 aForward, glm::vec2 aHalf, glm::vec3 bPos,
                         glm::vec3 bForward, glm::vec2 bHalf) {
  const auto a = Corners(aPos, aForward, aHalf), b = Corners(bPos, bForward, bHalf);
  const glm::vec2 fa = Dir(aForward), fb = Dir(bForward);
  // Separating axes: the two sides of each footprint.
  for (glm::vec2 axis : {fa, glm::vec2(fa.y, -fa.x), fb, glm::vec2(fb.y, -fb.x)}) {
    // The start values lie far outside world coordinates, so the first corner replaces both ends
    // of the range.
    float aLo = 1e30f, aHi = -1e30f, bLo = 1e30f, bHi = -1e30f;
    for (glm::vec2 p : a) {
      aLo = std::min(aLo, glm::dot(p, axis));
      aHi = std::max(aHi, glm::dot(p, axis));
    }
    for (glm::vec2 p : b) {
      bLo = std::min(bLo, glm::dot(p, axis));
      bHi = std::max(bHi, glm::dot(p, axis));
    }
    // One axis with a gap proves the footprints apart; for two rectangles, no gap on these four
    // axes proves they overlap. Ranges that just meet count as touching.
    if (aHi < bLo || bHi < aLo) return false;
  }
  return true;
}

int MissionJob::StarsFor(float timeLeft, float budget, int contacts) {
  // 40 of 100 seconds left is a share of 0.4, worth 3 stars, and one contact makes it 2. A budget
  // of 0 gives share 0, hence 1 star, instead of dividing by zero.
  const float share = budget > 0.0f ? timeLeft / budget : 0.0f;
  const int byTime = share >= 0.35f ? 3 : share >= 0.15f ? 2 : 1;
  return std::clamp(byTime - std::max(contacts, 0), 1, 3);
}

int MissionJob::Stars() const {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm || !gm->currlevel) return 1;
  return StarsFor(gm->currentTime, gm->currlevel->time, contacts);
}

int MissionJob::FullPay() const {
  int total = 0;
  for (const Fare& f : fares) total += f.pay + f.tip;
  return total;
}

std::optional<glm::vec3> MissionJob::Target() const {
  if (phase == Phase::Done || fareIndex >= static_cast<int>(fares.size())) return std::nullopt;
  const Fare& f = fares[fareIndex];
  // While boarding this is still the pick-up point; StopPoint differs there by answering with the
  // car's own position.
  return phase == Phase::ToDestination ? f.dropoff : f.pickup;
}

std::optional<glm::vec3> MissionJob::StopPoint() const {
  if (phase == Phase::Boarding) {
    GameManager* gm = GameManager::instance(engine()).Get();
    if (cs::GameObject* car = gm ? gm->Car() : nullptr) return car->transform().position();
  }
  return Target();
}

void MissionJob::Start() {
  for (std::size_t i = 0; i < fares.size(); ++i) {
    // Only the first customer waits from the start; each next one comes
    // out as the previous fare is paid.
    if (fares[i].customer) fares[i].customer->SetActive(i == 0);
    if (fares[i].pickupZone) fares[i].pickupZone->SetActive(i == 0);
    if (fares[i].dropoffMarker) fares[i].dropoffMarker->SetActive(false);
  }
  if (hud) hud->ShowMissionPanel(true);
  ShowJob();
  Emit("mission_start", {{"mode", std::int64_t{mode}},
                         {"level", std::int64_t{level}},
                         {"fares", static_cast<std::int64_t>(fares.size())}});
}

void MissionJob::ShowJob() {
  if (!hud) return;
  if (phase == Phase::Done || fareIndex >= static_cast<int>(fares.size())) {
    hud->DisplayJob("Job done!");
    hud->DisplayMeter(earned, 0);
    return;
  }
  const Fare& f = fares[fareIndex];
  const std::string count =
      fares.size() > 1 ? fmt::format(" ({} of {})", fareIndex + 1, fares.size()) : "";
  if (phase == Phase::ToDestination)
    hud->DisplayJob("Drive to " + f.place + count);
  else if (phase == Phase::Boarding)
    hud->DisplayJob("The customer is getting in");
  else
    hud->DisplayJob("Pick up the customer" + count);
  // Nothing rides before ToDestination, so the second figure is 0 until then. A fare of 20 with a
  // tip of 5 shows 25, and 20 once the tip is lost.
  hud->DisplayMeter(earned, phase == Phase::ToDestination ? f.pay + (f.tipLost ? 0 : f.tip) : 0);
}

void MissionJob::Walk(cs::GameObject* figure, bool walking) {
  if (!figure) return;
  if (auto* anim = figure->GetComponent<cs::Animator>()) anim->SetBool("Walking", walking);
}

void MissionJob::Wave() {
  if (fareIndex >= static_cast<int>(fares.size())) return;
  cs::GameObject* figure = fares[fareIndex].customer.Get();
  if (!figure || !figure->activeInHierarchy()) return;
  // The countdown runs only for a visible customer. It starts at 0, so the first wave comes on the
  // first frame and later ones every kWaveEvery seconds.
  waveIn_ -= time().deltaTime();
  if (waveIn_ > 0.0f) return;
  waveIn_ = kWaveEvery;
  if (auto* anim = figure->GetComponent<cs::Animator>()) anim->SetTrigger("Call");
}

void MissionJob::Update() {
  GameManager* gm = GameManager::instance(engine()).Get();
  if (!gm || phase == Phase::Done) return;
  if (phase == Phase::ToCustomer) Wave();
  // The failed panel says how far the job got (the clock ran out).
  if (gm->isGameOver != failShown_) {
    failShown_ = gm->isGameOver;
    if (hud && failShown_)
      hud->DisplayMissionEnd(
          "JOB FAILED",
          fmt::format("The meter ran out: {} of {} customers delivered", fareIndex, fares.size()));
  }
  if (!gm->isGameStarted || gm->isGameOver || gm->isGameComplete) return;
  cs::GameObject* car = gm->Car();
  if (!car || fareIndex >= static_cast<int>(fares.size())) return;
  const auto* vehicle = car->GetComponent<cs::VehicleController>();
  // Reversing counts as movement because of the absolute value. A car without a VehicleController
  // reads as standing still.
  const float speed = vehicle ? std::abs(vehicle->currentSpeed()) : 0.0f;
  const float dt = time().deltaTime();
  // Runs before the phase step, so a contact in the very frame of the drop-off still costs the tip
  // before DropOff pays.
  CheckContacts(*car);
  Fare& f = fares[fareIndex];
  const glm::vec3 at = car->transform().position();
  switch (phase) {
    case Phase::ToCustomer:
      if (glm::distance(Flat(at), Flat(f.pickup)) <= pickupRadius && speed < stillKmh) {
        phase = Phase::Boarding;
        Walk(f.customer.Get(), true);
        Emit("pick_up_stop", {{"fare", std::int64_t{fareIndex + 1}}});
        ShowJob();
      }
      break;
    case Phase::Boarding:
      Board(*car, dt);
      break;
    case Phase::ToDestination: {
      const bool inside = bayWidth > 0.0f
                              ? InsideBay(at, car->transform().forward(), carHalfSize, f.dropoff,
                                          f.dropoffYaw, {bayWidth * 0.5f, bayLength * 0.5f})
                              : glm::distance(Flat(at), Flat(f.dropoff)) <= dropRadius;
      // The hold must be unbroken: one frame outside or at stillKmh and above starts it again from
      // zero.
      heldStill_ = inside && speed < stillKmh ? heldStill_ + dt : 0.0f;
      if (heldStill_ >= dropHold) DropOff();
      break;
    }
    case Phase::Done:
      break;
  }
  if (hud) {
    // Asks Target again rather than using f, since DropOff may just have moved on to the next
    // fare. After the last fare there is no target and the distance is left as it was.
    if (auto target = Target()) hud->DisplayDistance(glm::distance(Flat(at), Flat(*target)));
  }
}

void MissionJob::Board(cs::GameObject& car, float dt) {
  Fare& f = fares[fareIndex];
  cs::GameObject* figure = f.customer.Get();
  // A fare without a customer figure boards at once, so the job cannot stall here.
  bool arrived = !figure;
  if (figure) {
    // The kerb-side door: beside the taxi, on the side the customer is.
    const glm::vec3 carAt = car.transform().position();
    glm::vec3 side = car.transform().right();
    // A negative dot product means the customer stands on the car's left, so the direction is
    // flipped to that side. With the default half-width of 0.95 the door point lies 1.35 metres
    // from the car's centre.
    if (glm::dot(figure->transform().position() - carAt, side) < 0.0f) side = -side;
    glm::vec3 door = carAt + side * (carHalfSize.x + 0.4f);
    door.y = figure->transform().position().y;
    glm::vec3 to = door - figure->transform().position();
    to.y = 0.0f;
    const float left = glm::length(to);
    // Arrives when this frame's step would reach the door, with 5 centimetres to spare: at 2.5
    // metres a second and 0.02 seconds that is within 0.10 metres. This prevents overshooting and
    // keeps `left` above zero for the division below.
    if (left <= walkSpeed * dt + 0.05f) {
      arrived = true;
    } else {
      const glm::vec3 step = to / left * (walkSpeed * dt);
      figure->transform().SetPosition(figure->transform().position() + step);
      figure->transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
    }
  }
  if (!arrived) return;
  Walk(figure, false);
  if (figure) figure->SetActive(false);
  if (f.pickupZone) f.pickupZone->SetActive(false);
  if (f.dropoffMarker) f.dropoffMarker->SetActive(true);
  phase = Phase::ToDestination;
  heldStill_ = 0.0f;
  GameManager* gm = GameManager::instance(engine()).Get();
  if (gm && gm->uiManager) StartCoroutine(gm->uiManager->DisplayText("To " + f.place + "!"));
  Emit("pick_up", {{"fare", std::int64_t{fareIndex + 1}},
                   {"place", f.place},
                   {"time_left", gm ? static_cast<double>(gm->currentTime) : 0.0}});
  ShowJob();
}

void MissionJob::DropOff() {
  Fare& f = fares[fareIndex];
  const int paid = f.pay + (f.tipLost ? 0 : f.tip);
  earned += paid;
  if (f.dropoffMarker) f.dropoffMarker->SetActive(false);
  GameManager* gm = GameManager::instance(engine()).Get();
  Emit("drop_off", {{"fare", std::int64_t{fareIndex + 1}},
                    {"place", f.place},
                    {"paid", std::int64_t{paid}},
                    {"time_left", gm ? static_cast<double>(gm->currentTime) : 0.0}});
  // Moves on only after the event has reported the paid fare's number. From here fareIndex names
  // the next fare, while f still refers to the paid one.
  ++fareIndex;
  heldStill_ = 0.0f;
  if (fareIndex < static_cast<int>(fares.size())) {
    phase = Phase::ToCustomer;
    // Lets the next customer wave on the first frame instead of waiting out the previous
    // countdown.
    waveIn_ = 0.0f;
    Fare& next = fares[fareIndex];
    if (next.customer) next.customer->SetActive(true);
    if (next.pickupZone) next.pickupZone->SetActive(true);
    if (gm && gm->uiManager)
      StartCoroutine(
          gm->uiManager->DisplayText(fmt::format("Fare paid: {}. Next customer!", paid)));
    ShowJob();
    return;
  }
  phase = Phase::Done;
  ShowJob();
  if (hud)
    hud->DisplayMissionEnd("JOB DONE!",
                           fmt::format("{} fare{} paid ${}   contacts: {}", fares.size(),
                                       fares.size() == 1 ? "" : "s", earned, contacts));
  if (!gm) return;
  // Set before LevelComplete is started, so the reward is in place from the coroutine's first
  // step.
  gm->coinsToReward = earned;
  StartCoroutine(gm->LevelComplete());
}

void MissionJob::CheckContacts(cs::GameObject& car) {
  const glm::vec3 at = car.transform().position(), forward = car.transform().forward();
  for (Obstacle& o : obstacles) {
    cs::GameObject* go = o.object.Get();
    if (!go || !go->activeInHierarchy()) continue;
    const bool touching = Overlap(at, forward, carHalfSize, go->transform().position(),
                                  go->transform().forward(), o.halfSize);
    // Counts only the change from apart to touching. Leaning on a cone for 60 frames is one
    // contact; parting and touching again makes two.
    if (touching && !o.touching) {
      ++contacts;
      bool tipLost = false;
      // Only a fare in the car can lose its tip, and only once. A fare with no tip gets the plain
      // warning, since nothing was lost.
      if (phase == Phase::ToDestination && fareIndex < static_cast<int>(fares.size()) &&
          !fares[fareIndex].tipLost && fares[fareIndex].tip > 0) {
        fares[fareIndex].tipLost = true;
        tipLost = true;
      }
      GameManager* gm = GameManager::instance(engine()).Get();
      if (gm && gm->uiManager)
        StartCoroutine(gm->uiManager->DisplayText(tipLost ? "Careful! The tip is lost"
                                                          : "Careful! Mind the traffic"));
      Emit("contact",
           {{"with", go->name}, {"contacts", std::int64_t{contacts}}, {"tip_lost", tipLost}});
      ShowJob();
    }
    o.touching = touching;
  }
}

}  // namespace curbside
