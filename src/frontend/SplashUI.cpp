#include "frontend/SplashUI.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Text.h"

namespace curbside {

void SplashUI::Start() {
  isSceneClicked = false;
  // The phone must not dim or lock while the game runs.
  application().SetSleepTimeout(cs::Application::kSleepNever);
}

void SplashUI::SceneChange() {
  if (isSceneClicked) return;
  sceneManager().LoadScene(kMenuScene);
  if (Loading_txt) Loading_txt->text = "Loading...";
  isSceneClicked = true;
}

}  // namespace curbside
