#pragma once
// The "MissionMenu" scene: the mission-mode menu around its hub
// (UIController) over a small showroom (floor, backdrop, the vehicle on its
// turntable, a "ShowroomCrowd" group of dancers), with the energy
// bar, score and wallet along the top; the three mission-mode buttons and
// the mission level screen; the vehicle and paint screen with its purchase
// dialog; the quit dialog, settings card, privacy pop-up spawner and the
// generic pop-up; a button back to "MainMenu"; with --autoplay, the mission
// autoplay.
namespace cs {
class Scene;
}

namespace curbside {

class MissionMenuScene {
 public:
  static constexpr const char* kName = "MissionMenu";
  static constexpr int kBuildIndex = 3;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
