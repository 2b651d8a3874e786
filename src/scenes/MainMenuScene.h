#pragma once
// The "MainMenu" scene: the main panel, the ten-level grid, the car screen
// with one showroom model per roster car (the roster the gameplay scene
// drives, so entry i is car number i), the options panel, the exit
// confirmation, the steering chooser, the sound controller and, with
// --autoplay, the menu autoplay. Reads the roster file before building
// anything: a bad file throws and nothing is built.
namespace cs {
class Scene;
}

namespace curbside {

class MainMenuScene {
 public:
  static constexpr const char* kName = "MainMenu";
  static constexpr int kBuildIndex = 1;
  static constexpr int kLevelCount = 10;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
