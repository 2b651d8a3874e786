/*
 * Draws the ads as UI objects on one canvas in the engine's persistent scene. Sync is the entry
 * point: the first call builds the root, the full-screen card and the mediation screen, and later
 * calls compare the given View with the last one shown and update the objects only on a change.
 * Banner and mediation row objects are made on demand, reused by index and hidden or blanked when
 * surplus. Presses on the close buttons go out through callbacks, and the overlay itself changes
 * only when a new View arrives.
 */
#include "platform/ads/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"

namespace cs {

namespace {

// Set high so that the overlay is drawn over canvases with a lower sort order.
constexpr int kOverlaySortOrder = 1000;
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.85f};
constexpr glm::vec4 kCard{0.95f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 kBanner{0.98f, 0.85f, 0.25f, 1.0f};
constexpr glm::vec4 kCloseColor{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float kRowHeight = 28.0f;

// Anchor and pivot are the same point, so `pos` is the distance between matching points of child
// and parent. With anchor {1, 1} and pos {-16, -16}, the child's top-right corner sits 16 units in
// from the parent's.
GameObject* Element(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->pivot = anchor;
  rt->SetAnchoredPosition(pos);
  rt->sizeDelta = size;
  return go;
}

// Anchors at opposite corners with a zero sizeDelta make the element exactly as large as its
// parent, and it follows when the parent is resized.
GameObject* Cover(GameObject& parent, const std::string& name, glm::vec4 color) {
  GameObject* go = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->sizeDelta = {0, 0};
  go->AddComponent<Image>()->color = color;
  return go;
}

Text* Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
            glm::vec2 size, const std::string& text, int fontSize,
            Text::Alignment align = Text::Alignment::MiddleCenter) {
  auto* t = Element(parent, name, anchor, pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = kInk;
  t->alignment = align;
  // Text must not catch presses, or a caption would take them from the button beneath it.
  t->raycastTarget = false;
  return t;
}

// Accepts a reference whose object is gone, and skips the call when the state is already right.
void SetActive(const Ref<GameObject>& o, bool active) {
  if (o && o->activeSelf() != active) o->SetActive(active);
}

glm::vec2 SizeDp(AdSize size) {
  return size == AdSize::Banner ? glm::vec2(320.0f, 50.0f) : glm::vec2(300.0f, 250.0f);
}

}  // namespace

// A dp is one pixel at 160 dpi. At 320 dpi, 320 dp are 640 pixels, and a canvas scale of 2 makes
// that 320 canvas units. A scale of zero or less returns plain pixels instead of dividing by it.
float AdOverlay::DpToCanvas(float dp, float dpi, float canvasScale) {
  const float pixels = dp * dpi / 160.0f;
  return canvasScale > 0.0f ? pixels / canvasScale : pixels;
}

void AdOverlay::Build(Engine& engine) {
  // Set once and not cleared here, so Sync does not build a second overlay after the root has been
  // destroyed.
  built_ = true;
  GameObject* root = engine.persistentScene().CreateGameObject("AdOverlay");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
  root_ = root;

  // The full-screen card: a shade that takes every press, the card itself.
  GameObject* card = Cover(*root, "AdCard", kShade);
  auto* box = Element(*card, "AdCardBox", {0.5f, 0.5f}, {0, 0}, {900, 560});
  box->AddComponent<Image>()->color = kCard;
  cardTitle_ = Label(*box, "AdCardTitle", {0.5f, 1.0f}, {0, -30}, {800, 80}, "Advertisement", 56);
  cardBody_ = Label(*box, "AdCardBody", {0.5f, 0.5f}, {0, 0}, {820, 220}, "", 34);
  GameObject* closeObject = Element(*box, "AdCloseButton", {1.0f, 1.0f}, {-16, -16}, {150, 60});
  closeObject->AddComponent<Image>()->color = kCloseColor;
  auto* close = closeObject->AddComponent<Button>();
  // The callback is looked up at each press, so it may be assigned or replaced after Build. The
  // listener holds `this`, so the overlay must outlive the button.
  close->onClick.AddListener([this] {
    if (onCloseFullScreen) onCloseFullScreen();
  });
  close_ = close;
  closeCaption_ =
      Label(*closeObject, "AdCloseCaption", {0.5f, 0.5f}, {0, 0}, {150, 60}, "Close", 28);
  closeCaption_->color = {1, 1, 1, 1};
  card_ = card;
  // Starts hidden; Sync turns it on when the view names a full-screen ad.
  card->SetActive(false);

  // The mediation test screen: one row per unit.
  GameObject* mediation = Cover(*root, "MediationTestSuite", kCard);
  Label(*mediation, "MediationTitle", {0.5f, 1.0f}, {0, -20}, {1200, 60}, "Mediation test suite",
        44);
  mediationList_ = Element(*mediation, "MediationUnits", {0.0f, 1.0f}, {40, -100}, {1200, 560});
  GameObject* mClose =
      Element(*mediation, "MediationCloseButton", {1.0f, 1.0f}, {-16, -16}, {150, 60});
  mClose->AddComponent<Image>()->color = kCloseColor;
  mClose->AddComponent<Button>()->onClick.AddListener([this] {
    if (onCloseMediation) onCloseMediation();
  });
  Label(*mClose, "MediationCloseCaption", {0.5f, 0.5f}, {0, 0}, {150, 60}, "Close", 28)->color = {
      1, 1, 1, 1};
  mediation_ = mediation;
  mediation->SetActive(false);
}

void AdOverlay::Sync(Engine& engine, const View& view, std::uint64_t version) {
  if (!built_) Build(engine);
  if (!root_) return;  // the persistent scene was torn down
  // The overlay's canvas scales with the screen alone.
  const glm::vec2 screen = UiServer::Of(engine).screenSize();
  const float dpi = engine.application().screenDpi();
  // Screen size and dpi are compared as well as the view, because banner sizes depend on both. An
  // equal, non-zero version settles the matter without comparing the views; version 0 gives no
  // such promise and always falls through to the full comparison.
  if (synced_ && screen == shownScreen_ && dpi == shownDpi_ &&
      ((version != 0 && version == shownVersion_) || view == shown_)) {
    // The view can be equal under a new version. Storing that version lets the next call take the
    // cheap test.
    shownVersion_ = version;
    return;
  }
  synced_ = true;
  shownScreen_ = screen;
  shownDpi_ = dpi;
  shownVersion_ = version;
  shown_ = view;
  SyncBanners(engine, view.banners);

  const FullScreenView& fs = view.fullScreen;
  // An empty kind means that no full-screen ad is up.
  SetActive(card_, !fs.kind.empty());
  if (!fs.kind.empty()) {
    // The countdown is rounded up, so 4.2 seconds left reads as 5 and zero appears only when no
    // time remains. The button says "Skip" until the reward is earned, then "Close".
    if (fs.kind == "rewarded") {
      if (cardTitle_) cardTitle_->text = "Rewarded video";
      if (cardBody_)
        cardBody_->text =
            fs.rewardEarned
                ? std::string("Reward earned")
                : fmt::format("Reward in {} s", static_cast<int>(std::ceil(fs.secondsLeft)));
      if (closeCaption_) closeCaption_->text = fs.rewardEarned ? "Close" : "Skip";
    } else {
      if (cardTitle_) cardTitle_->text = "Advertisement";
      if (cardBody_) cardBody_->text = fs.unitId;
      if (closeCaption_) closeCaption_->text = "Close";
    }
    // The button is hidden until the view allows closing. The check comes first because close_ is
    // dereferenced to reach its object.
    if (close_) SetActive(Ref<GameObject>(&close_->gameObject()), fs.closeAvailable);
  }
  SyncMediation(view);
}

// Grows the pool to the number of banners, places each one, then hides the slots left over. Slots
// go by position in the list, so a banner may move to another slot when an earlier one goes; size,
// anchor and position are therefore set again for every slot in use.
void AdOverlay::SyncBanners(Engine& engine, const std::vector<BannerView>& banners) {
  while (banners_.size() < banners.size()) {
    const std::size_t i = banners_.size();
    GameObject* b =
        Element(*root_, "AdBanner" + std::to_string(i + 1), {0.5f, 0.0f}, {0, 0}, {320, 50});
    b->AddComponent<Image>()->color = kBanner;
    Label(*b, "AdBannerText", {0.5f, 0.5f}, {0, 0}, {300, 40}, banners[i].unitId, 18);
    b->SetActive(false);
    banners_.emplace_back(b);
  }
  auto* canvas = root_->GetComponent<Canvas>();
  // Without a canvas the scale falls back to 1, so sizes come out in pixels.
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const float dpi = engine.application().screenDpi();
  for (std::size_t i = 0; i < banners.size(); ++i) {
    GameObject* b = banners_[i].Get();
    // A slot whose object was destroyed is passed over and keeps its place, so the indices of the
    // others still match.
    if (!b) continue;
    const BannerView& v = banners[i];
    auto* rt = b->GetComponent<RectTransform>();
    const glm::vec2 dp = SizeDp(v.size);
    rt->sizeDelta = {DpToCanvas(dp.x, dpi, scale), DpToCanvas(dp.y, dpi, scale)};
    // Bottom centre is the default; the branches below change it for the other two positions.
    glm::vec2 anchor{0.5f, 0.0f};
    glm::vec2 pos{0.0f};
    if (v.position == AdPosition::Top) {
      anchor = {0.5f, 1.0f};
    } else if (v.position == AdPosition::Custom) {
      anchor = {0.0f, 1.0f};
      // The dp offset counts down from the top while canvas y points up, hence the minus sign. At
      // 160 dpi and scale 1, a banner at 10, 20 dp gets {10, -20}.
      pos = {DpToCanvas(static_cast<float>(v.xDp), dpi, scale),
             -DpToCanvas(static_cast<float>(v.yDp), dpi, scale)};
    }
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->SetAnchoredPosition(pos);
    SetActive(banners_[i], v.visible);
  }
  // Banners their owners dropped are no longer drawn.
  for (std::size_t i = banners.size(); i < banners_.size(); ++i) SetActive(banners_[i], false);
}

void AdOverlay::SyncMediation(const View& view) {
  SetActive(mediation_, view.mediationOpen);
  // While the screen is closed the rows are left as they were; they are refreshed by the Sync that
  // opens it.
  if (!view.mediationOpen || !mediationList_) return;
  while (mediationRows_.size() < view.mediationLines.size()) {
    // Rows stack downwards from the top-left corner of the list: the third row has index 2 and
    // sits at -56.
    const float y = -kRowHeight * static_cast<float>(mediationRows_.size());
    mediationRows_.emplace_back(
        Label(*mediationList_, "MediationRow" + std::to_string(mediationRows_.size() + 1),
              {0.0f, 1.0f}, {0, y}, {1200, kRowHeight}, "", 22, Text::Alignment::MiddleLeft));
  }
  // Goes over all rows, not just the lines, so that rows beyond a shorter list are blanked instead
  // of keeping old text.
  for (std::size_t i = 0; i < mediationRows_.size(); ++i)
    if (Text* row = mediationRows_[i].Get())
      row->text = i < view.mediationLines.size() ? view.mediationLines[i] : std::string();
}

}  // namespace cs
