#pragma once
// The "GamePlay" scene: every level and every car of the roster (all
// inactive until the game manager picks one of each), the follow camera, the
// interface, the sound controller and the game manager. Levels and roster
// come from data files, all read and checked before anything is built: a bad
// file throws with its path, line and reason, and nothing is played.
namespace cs {
class Scene;
}

namespace curbside {

class GamePlayScene {
 public:
  static constexpr const char* kName = "GamePlay";
  static constexpr int kBuildIndex = 2;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
