#pragma once
// What the simulated ad network puts on screen, built from UI objects (canvas,
// images, labels, buttons) in the persistent scene so that the renderer draws
// them over every scene and the event system sends them pointer presses:
// banners where they are anchored, the full-screen "Advertisement" card with
// its delayed close button, the rewarded countdown card, and the mediation
// test screen listing every unit and its state. Headless, the same objects
// exist and nothing draws them.
//
// Lifetime: the objects are made on the first Sync and belong to the
// persistent scene; the overlay keeps weak handles, so an engine that tears
// its scenes down first leaves it holding nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/engine/Ref.h"

namespace cs {

class Button;
class Engine;
class GameObject;
class Text;

class AdOverlay {
 public:
  struct BannerView {
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    int xDp = 0;
    int yDp = 0;
    bool visible = false;  // shown and loaded
    bool operator==(const BannerView&) const = default;
  };
  struct FullScreenView {
    std::string kind;  // "", "interstitial" or "rewarded"
    std::string unitId;
    bool closeAvailable = false;
    double secondsLeft = 0.0;  // rewarded: until the reward
    bool rewardEarned = false;
    bool operator==(const FullScreenView&) const = default;
  };
  struct View {
    std::vector<BannerView> banners;
    FullScreenView fullScreen;
    bool mediationOpen = false;
    std::vector<std::string> mediationLines;  // "<kind>  <unit>  <state>"
    bool operator==(const View&) const = default;
  };

  // Called by the overlay's close buttons.
  std::function<void()> onCloseFullScreen;
  std::function<void()> onCloseMediation;

  // Brings the objects in line with `view`, making them on first use. A view
  // equal to the last one on an unchanged screen changes nothing, so the
  // network can hand its view over every frame. `version`: the caller's
  // mark of the view; a view handed over with the mark of the last one is
  // taken to be equal to it without comparing (0: always compare).
  void Sync(Engine& engine, const View& view, std::uint64_t version = 0);

  // The overlay's objects, for tests: the root canvas and the cards.
  GameObject* root() const { return root_.Get(); }
  GameObject* fullScreenCard() const { return card_.Get(); }
  Text* cardTitle() const { return cardTitle_.Get(); }
  Text* cardBody() const { return cardBody_.Get(); }
  Button* closeButton() const { return close_.Get(); }
  GameObject* mediationScreen() const { return mediation_.Get(); }
  const std::vector<Ref<GameObject>>& bannerObjects() const { return banners_; }

  // Density-independent units to canvas units for this screen density.
  static float DpToCanvas(float dp, float dpi, float canvasScale);

 private:
  void Build(Engine& engine);
  void SyncBanners(Engine& engine, const std::vector<BannerView>& banners);
  void SyncMediation(const View& view);

  View shown_;  // the view the objects show
  std::uint64_t shownVersion_ = 0;
  glm::vec2 shownScreen_{0.0f};
  float shownDpi_ = 0.0f;
  bool synced_ = false;
  Ref<GameObject> root_;
  Ref<GameObject> card_;
  Ref<Text> cardTitle_;
  Ref<Text> cardBody_;
  Ref<Button> close_;
  Ref<Text> closeCaption_;
  Ref<GameObject> mediation_;
  Ref<GameObject> mediationList_;
  std::vector<Ref<Text>> mediationRows_;
  std::vector<Ref<GameObject>> banners_;
  bool built_ = false;
};

}  // namespace cs
