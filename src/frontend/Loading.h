#pragma once
// The loading overlay: loads a scene in the background, fills its bar and
// writes the percentage every frame, reports the loading placement once when
// the scene asked for is "Gameplay" (exactly that spelling), and releases the
// new scene as soon as the load holds at 0.9 and `minimumSeconds` of real
// time have passed since it began (the splash's title stays up that long;
// the bar fills over that time). In the build's first scene it loads
// "MainMenu" by itself; anywhere else it waits for LoadScene.
//
// Lifetime: an object of its scene, or a copy of the loading template that
// the ad manager places under its own canvas, which survives scene loads;
// such a copy removes itself once the scene it loaded is active.
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "services/SceneLoadOverlay.h"

namespace cs {
class Image;
class Text;
}  // namespace cs

namespace curbside {

class Loading : public cs::Component, public SceneLoadOverlay {
 public:
  // The scene whose load shows the loading interstitial. Compared exactly:
  // the game itself loads "GamePlay", which shows none.
  static constexpr const char* kAdScene = "Gameplay";
  static constexpr const char* kMenuScene = "MainMenu";
  // Progress at which a held background load is ready.
  static constexpr float kReady = 0.9f;

  std::shared_ptr<cs::AsyncOperation> asynchOperation;
  cs::Ref<cs::Text> LoadingPercentage;
  cs::Ref<cs::Image> LoadingFiller;
  // True while the interstitial is still due for this load.
  bool ShowAds = false;
  // Real seconds the overlay stays up at least (0: release at once).
  float minimumSeconds = 0.0f;

  void Start() override;
  void Update() override;

  void LoadScene(const std::string& SceneName) override;
  void LoadScene(int SceneIndex) override;

  // Progress 0..1 as the label shows it: percent rounded to two decimals,
  // shortest form, then " %" ("45 %", "90 %", "12.5 %").
  static std::string FormatPercentage(float progress);

 private:
  void Begin(std::shared_ptr<cs::AsyncOperation> op);
  double begunAt_ = 0.0;  // real seconds
};

}  // namespace curbside
