#include "frontend/SplashUI.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace curbside {

void SplashUI::Start() {
  isSceneClicked = false;
  // The phone must not dim or lock while the game runs.
  engine().application().SetSleepTimeout(cs::Application::kSleepNever);
}

void SplashUI::SceneChange() {
  if (isSceneClicked) return;
  engine().sceneManager().LoadScene(kMenuScene);
  if (Loading_txt) Loading_txt->text = "Loading...";
  isSceneClicked = true;
}

}  // namespace curbside
