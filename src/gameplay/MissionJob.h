#pragma once
// A taxi mission in play: the customers to fetch and where each must go, on
// the mission course. It watches the taxi (the game manager's car) once the
// countdown has ended:
//   - to the customer: the customer waves beside the road; the taxi stops
//     (under 2 km/h) with its centre inside the pick-up zone;
//   - boarding: the customer walks to the taxi and gets in; the meter runs;
//   - to the destination: the taxi stops inside the drop-off marker (its
//     centre within the ring) or, for precision work, with all four corners
//     inside the bay, and holds still for `dropHold` seconds: the fare and
//     its tip are earned and the next customer waits, or the job is done.
// The game manager's clock is the job's clock; when it runs out the level
// fails as any level does. A contact (the taxi's footprint touching a
// traffic car's or a cone's) is counted once per touch and costs the tip of
// the fare riding then.
//
// Stars: 3 with at least 35% of the clock left, 2 with 15%, else 1; one less
// for each contact; never below 1 for a completed job.
//
// Lifetime: an object of the mission course; the game manager reaches it
// through GameManager::mission.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class MissionHud;

class MissionJob : public cs::Component {
 public:
  enum class Phase { ToCustomer, Boarding, ToDestination, Done };

  struct Fare {
    glm::vec3 pickup{0.0f};  // world metres: the zone's centre
    glm::vec3 dropoff{0.0f};
    float dropoffYaw = 0.0f;  // degrees: the bay's direction of travel
    cs::Ref<cs::GameObject> pickupZone, dropoffMarker, customer;
    std::string place;
    int pay = 0;
    int tip = 0;
    bool tipLost = false;
  };
  // Something the taxi must not touch: a traffic car or a cone.
  struct Obstacle {
    cs::Ref<cs::GameObject> object;
    glm::vec2 halfSize{0.3f};  // metres (across, along)
    bool touching = false;
  };

  // --- Set where the course is built ---
  int mode = 1;
  int level = 1;
  std::vector<Fare> fares;
  std::vector<Obstacle> obstacles;
  float pickupRadius = 4.0f;  // metres
  float dropRadius = 4.0f;    // metres, modes 1 and 2
  // Precision bays (mode 3): full width and length, metres; 0: rings.
  float bayWidth = 0.0f;
  float bayLength = 0.0f;
  float dropHold = 0.5f;               // seconds held still at the drop-off
  float walkSpeed = 2.5f;              // the customer's, metres a second
  float stillKmh = 2.0f;               // "stopped" below this speed
  glm::vec2 carHalfSize{0.95f, 2.3f};  // the taxi's footprint, metres
  cs::Ref<MissionHud> hud;

  // --- Runtime ---
  Phase phase = Phase::ToCustomer;
  int fareIndex = 0;
  int earned = 0;
  int contacts = 0;

  void Start() override;
  void Update() override;

  // Where the taxi is to go now (the pick-up or the drop-off), if anywhere.
  std::optional<glm::vec3> Target() const;
  // Where a driver must bring the taxi to rest now: the target, or the
  // taxi's own place while the customer walks to it; none once done.
  std::optional<glm::vec3> StopPoint() const;
  // Graded from the clock left (`timeLeft` of `budget` seconds) and the
  // contacts.
  static int StarsFor(float timeLeft, float budget, int contacts);
  int Stars() const;
  // The cash the job pays if completed now.
  int FaresTotal() const { return earned; }
  // The whole job's cash with every tip.
  int FullPay() const;
  // True when every corner of a footprint at `pos` facing `forward` (its
  // half size `half`) lies in the bay at `bay` facing `bayYaw` degrees.
  static bool InsideBay(glm::vec3 pos, glm::vec3 forward, glm::vec2 half, glm::vec3 bay,
                        float bayYaw, glm::vec2 bayHalf);
  // Two footprints (centre, forward direction, half size) overlap.
  static bool Overlap(glm::vec3 aPos, glm::vec3 aForward, glm::vec2 aHalf, glm::vec3 bPos,
                      glm::vec3 bForward, glm::vec2 bHalf);

 private:
  void CheckContacts(cs::GameObject& car);
  void Board(cs::GameObject& car, float dt);
  void DropOff();
  void ShowJob();
  void Wave();
  void Walk(cs::GameObject* figure, bool walking);

  float heldStill_ = 0.0f;
  bool failShown_ = false;
  float waveIn_ = 0.0f;
};

}  // namespace curbside
