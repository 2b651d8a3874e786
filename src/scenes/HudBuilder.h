#pragma once
// Builds the gameplay scene's interface: the heads-up display, the driving
// controls, the pause, level-complete and level-failed panels, the boss
// banner, the car-recommendation pop-up and the parking timer, and wires
// them into a UIManager. The driving controls write the CarControls that the
// scene gives the UIManager (its `controls`) once the level exists.
namespace cs {
class Image;
class Scene;
}  // namespace cs

namespace curbside {

class MissionPanel;
class UIManager;

class HudBuilder {
 public:
  struct Result {
    UIManager* ui = nullptr;
    cs::Image* parkingTimer = nullptr;  // the bays' shared fill timer
    MissionPanel* mission = nullptr;    // the taxi mission's read-outs (hidden)
  };
  static Result Build(cs::Scene& scene);
  // The end panels with a mission's star row (three) and texts.
  static void DressForMission(const Result& hud);
};

}  // namespace curbside
