#pragma once
// The splash screen of the first scene: keeps the screen awake for the rest
// of the run and, when its tap target is pressed, loads the main menu once
// and says "Loading...". Lives as long as the splash scene.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Text;
}

namespace curbside {

class SplashUI : public cs::Component {
 public:
  static constexpr const char* kMenuScene = "MainMenu";

  cs::Ref<cs::Text> Loading_txt;
  // True once the menu load has been asked for; later taps do nothing.
  bool isSceneClicked = false;

  void Start() override;
  // Bound to the splash's tap target.
  void SceneChange();
};

}  // namespace curbside
