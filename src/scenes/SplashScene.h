#pragma once
// The first scene of the build, "Splash": the title over a backdrop, a tap
// target that loads the main menu (SplashUI), the loading overlay that loads
// "MainMenu" by itself, and the sound controller.
namespace cs {
class Scene;
}

namespace curbside {

class SplashScene {
 public:
  static constexpr const char* kName = "Splash";
  static constexpr int kBuildIndex = 0;
  // Real seconds the splash stays up unless the player taps on.
  static constexpr float kSplashSeconds = 2.5f;
  static void Build(cs::Scene& scene);
};

}  // namespace curbside
