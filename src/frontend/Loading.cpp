#include "frontend/Loading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace curbside {

void Loading::Start() {
  // A copy that the ad manager keeps across loads already has its request.
  const bool inActiveScene = &gameObject().scene() == &activeScene();
  if (!asynchOperation && inActiveScene && activeScene().buildIndex() == 0) LoadScene(kMenuScene);
}

void Loading::LoadScene(const std::string& SceneName) {
  ShowAds = SceneName == kAdScene;
  Begin(sceneManager().LoadSceneAsync(SceneName));
}

void Loading::LoadScene(int SceneIndex) {
  ShowAds = sceneManager().NameOfIndex(SceneIndex) == kAdScene;
  Begin(sceneManager().LoadSceneAsync(SceneIndex));
}

void Loading::Begin(std::shared_ptr<cs::AsyncOperation> op) {
  // A scene the build lacks: no handle, the overlay stays idle.
  asynchOperation = std::move(op);
  if (asynchOperation) asynchOperation->allowSceneActivation = false;
  begunAt_ = time().unscaledTime();
}

void Loading::Update() {
  if (!asynchOperation) return;
  if (asynchOperation->isDone()) {
    // Only a copy kept alive across the load sees its end; it has done its
    // work and would otherwise cover the new scene for good.
    asynchOperation.reset();
    if (&gameObject().scene() == &persistentScene()) Destroy(&gameObject());
    return;
  }
  const float loaded = asynchOperation->progress();
  // The bar shows the load, held back to the time the overlay stays up.
  const double up = time().unscaledTime() - begunAt_;
  const bool timeUp = minimumSeconds <= 0.0f || up + 1e-9 >= minimumSeconds;
  const float p =
      timeUp
          ? loaded
          : std::min(loaded, kReady * static_cast<float>(up / static_cast<double>(minimumSeconds)));
  if (LoadingFiller) LoadingFiller->SetFillAmount(p);
  if (p > 0.5f && ShowAds) {
    if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnLoading();
    ShowAds = false;
  }
  if (loaded == kReady && timeUp) asynchOperation->allowSceneActivation = true;
  if (LoadingPercentage) LoadingPercentage->text = FormatPercentage(p);
}

std::string Loading::FormatPercentage(float progress) {
  // Hundredths of a percent as a whole number, so no binary fraction leaks
  // into the text.
  const long long hundredths = std::llround(static_cast<double>(progress) * 10000.0);
  const long long whole = std::llabs(hundredths) / 100;
  long long frac = std::llabs(hundredths) % 100;
  std::string out = hundredths < 0 ? "-" : "";
  out += std::to_string(whole);
  if (frac != 0) {
    if (frac % 10 == 0)
      out += fmt::format(".{}", frac / 10);
    else
      out += fmt::format(".{:02}", frac);
  }
  return out + " %";
}

}  // namespace curbside
