// UI layout on the reference resolution and on other screens, the image fill
// and pictures.
#include <cmath>
#include <limits>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

void ExpectRect(const cs::Rect& r, glm::vec2 min, glm::vec2 size, float eps = 1e-3f) {
  EXPECT_NEAR(r.min.x, min.x, eps);
  EXPECT_NEAR(r.min.y, min.y, eps);
  EXPECT_NEAR(r.size.x, size.x, eps);
  EXPECT_NEAR(r.size.y, size.y, eps);
}

// Lays elements out on a canvas and compares their rectangles with numbers worked out by hand. The
// screen starts at 1280 by 720, where the canvas scale is 1. Tests that set another screen or
// scale mode read the same elements again, so the results must follow the settings without
// anything being made anew.
class UiLayoutTest : public EngineFixture {
 protected:
  UiLayoutTest() { cs::UiServer::Of(engine).SetScreenSize({1280, 720}); }

  cs::RectTransform* Element(const char* name, cs::Transform* parent) {
    return CreateGameObject(name, parent)->AddComponent<cs::RectTransform>();
  }

  cs::GameObject* canvasObject = CreateGameObject("Canvas");
  cs::Canvas* canvas = canvasObject->AddComponent<cs::Canvas>();
};

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsPlaceElementsOnTheReferenceResolution) {
  auto* stretched = Element("Stretched", &canvasObject->transform());
  stretched->SetAnchors({0, 0}, {1, 1});
  // With the anchors on opposite corners, sizeDelta is added to the parent's size: 1280 - 20 by
  // 720 - 20, centred, which leaves a margin of 10 on each side.
  stretched->sizeDelta = {-20, -20};
  ExpectRect(stretched->canvasRect(), {10, 10}, {1260, 700});

  auto* corner = Element("TopRight", &canvasObject->transform());
  corner->SetAnchors({1, 1}, {1, 1});
  corner->pivot = {1, 1};
  corner->sizeDelta = {100, 50};
  corner->SetAnchoredPosition({-10, -10});
  ExpectRect(corner->canvasRect(), {1170, 660}, {100, 50});

  auto* panel = Element("Panel", &canvasObject->transform());
  panel->sizeDelta = {400, 200};
  panel->SetAnchoredPosition({100, 0});
  auto* inner = Element("Inner", &panel->transform());
  inner->SetAnchors({0, 0}, {0, 0});
  inner->pivot = {0, 0};
  inner->sizeDelta = {50, 50};
  inner->SetAnchoredPosition({10, 20});
  // The panel's centre is {640 + 100, 360}, so its minimum is {740 - 200, 360 - 100}. Inner is
  // placed from that corner: {540 + 10, 260 + 20}.
  ExpectRect(panel->canvasRect(), {540, 260}, {400, 200});
  ExpectRect(inner->canvasRect(), {550, 280}, {50, 50});
  ExpectRect(inner->rect(), {0, 0}, {50, 50});

  // Scaling the panel about its centre scales its children with it.
  panel->transform().SetLocalScale({2, 2, 1});
  // The centre {740, 360} stays put while the half size doubles to {400, 200}. Inner's offset from
  // the corner doubles as well, from {10, 20} to {20, 40}.
  ExpectRect(panel->canvasRect(), {340, 160}, {800, 400});
  ExpectRect(inner->canvasRect(), {360, 200}, {100, 100});
  ExpectRect(inner->rect(), {0, 0}, {50, 50});  // the layout size ignores scale
}

TEST_F(UiLayoutTest, LocalPositionOfAnElementIsItsAnchoredPosition) {
  auto* item = Element("Item", &canvasObject->transform());
  item->transform().SetLocalPosition({-500, 0, 3});
  EXPECT_EQ(item->anchoredPosition(), glm::vec2(-500, 0));
  item->SetAnchoredPosition({20, 30});
  // Writing the anchored position changes x and y and keeps the depth of 3 set above.
  EXPECT_EQ(item->transform().localPosition(), glm::vec3(20, 30, 3));
}

TEST_F(UiLayoutTest, ScaleFactorFitsTheReferenceResolutionToTheScreen) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  // Two ratios count, screen width / 1280 and height / 720, and match blends them on a logarithmic
  // scale. For 1920 by 720 they are 1.5 and 1, so a match of 0.5 gives the square root of 1.5,
  // about 1.225, and not the mean, 1.25.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f},  {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 0.0f, 0.5f},
      {{1920, 720}, 0.0f, 1.5f},  {{1920, 720}, 1.0f, 1.0f},  {{1920, 720}, 0.5f, std::sqrt(1.5f)},
      {{2400, 1080}, 1.0f, 1.5f},
  };
  for (const Case& c : cases) {
    cs::UiServer::Of(engine).SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), c.screen.x, 1e-2f);
  }
}

TEST_F(UiLayoutTest, AnExpandingCanvasKeepsTheWholeReferenceOnAnyScreen) {
  struct Case {
    glm::vec2 screen;
    glm::vec2 canvasSize;  // reference pixels
  };
  const Case cases[] = {
      {{1280, 720}, {1280, 720}},   // 16:9
      {{960, 720}, {1280, 960}},    // 4:3: taller
      {{1680, 720}, {1680, 720}},   // 21:9: wider
      {{500, 700}, {1280, 1792}},   // portrait: much taller
      {{2560, 1440}, {1280, 720}},  // 16:9 at twice the pixels
  };
  // Expand takes the smaller of the two ratios. For 500 by 700 they are 0.390625 and about 0.97,
  // so the canvas is 500 / 0.390625 = 1280 wide and 700 / 0.390625 = 1792 high.
  canvas->scaleMode = cs::Canvas::ScaleMode::Expand;
  for (const Case& c : cases) {
    cs::UiServer::Of(engine).SetScreenSize(c.screen);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.5f) << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(UiLayoutTest, ElementsFollowTheScreenThroughTheCanvasScale) {
  auto* bar = Element("Bar", &canvasObject->transform());
  bar->SetAnchors({0, 1}, {1, 1});  // a strip along the top edge
  bar->pivot = {0.5f, 1};
  bar->sizeDelta = {0, 80};
  auto* button = Element("Button", &canvasObject->transform());
  button->sizeDelta = {200, 100};

  cs::UiServer::Of(engine).SetScreenSize({2560, 1440});
  ExpectRect(bar->canvasRect(), {0, 640}, {1280, 80});
  ExpectRect(bar->screenRect(), {0, 1280}, {2560, 160});
  ExpectRect(button->screenRect(), {1080, 620}, {400, 200});

  // A wider screen matched on height: the canvas grows wide, the strip with
  // it, while the centred button keeps its reference size.
  canvas->matchWidthOrHeight = 1.0f;
  cs::UiServer::Of(engine).SetScreenSize({1920, 720});
  ExpectRect(bar->canvasRect(), {0, 640}, {1920, 80});
  ExpectRect(button->screenRect(), {860, 310}, {200, 100});
  // The button covers x 860 to 1060. Lower bounds belong to an element and upper ones do not, so
  // two elements side by side do not both claim the edge they share.
  EXPECT_TRUE(button->ContainsScreenPoint({960, 360}));
  EXPECT_FALSE(button->ContainsScreenPoint({1060, 360})) << "the right edge is outside";
  EXPECT_TRUE(button->ContainsScreenPoint({860, 310})) << "the lower-left corner is inside";
}

TEST_F(UiLayoutTest, ElementOutsideAnyCanvasIsNeverHit) {
  auto* loose = Element("Loose", nullptr);
  // Large enough to take in the origin, so the miss comes from having no canvas and not from the
  // size.
  loose->sizeDelta = {5000, 5000};
  EXPECT_EQ(loose->canvas(), nullptr);
  EXPECT_FALSE(loose->ContainsScreenPoint({0, 0}));
}

TEST_F(UiLayoutTest, FillAmountStaysWithinZeroAndOneOnEveryWrite) {
  auto* image = CreateGameObject("Gauge", &canvasObject->transform())->AddComponent<cs::Image>();
  EXPECT_EQ(image->fillAmount(), 1.0f);
  struct Case {
    float written;
    float read;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f},
      {1.0f, 1.0f},   {inf, 1.0f},   {-inf, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    // Puts in a value that no case expects, so a write that was ignored would show. NaN needs care
    // of its own: ordering comparisons with it are false, so an ordinary clamp can let it through.
    image->SetFillAmount(0.5f);
    image->SetFillAmount(c.written);
    EXPECT_EQ(image->fillAmount(), c.read) << "written " << c.written;
  }
}

TEST_F(UiLayoutTest, NativeSizeTakesTheShownPicturesPixels) {
  auto* go = CreateGameObject("Icon", &canvasObject->transform());
  auto* rt = go->AddComponent<cs::RectTransform>();
  // Between stretched anchors sizeDelta would be added to the parent's size, so SetNativeSize has
  // to bring the anchors together before 300 by 200 can mean pixels.
  rt->SetAnchors({0, 0}, {1, 1});
  auto* image = go->AddComponent<cs::Image>();
  image->sprite = cs::Sprite::FromWholeImage("icon", 256, 128);
  EXPECT_EQ(image->sprite.pivot, glm::vec2(0, 0));
  EXPECT_EQ(image->sprite.pixelsPerUnit, 100.0f);

  image->overrideSprite = cs::Sprite::FromWholeImage("splash", 300, 200);
  EXPECT_EQ(image->activeSprite().name, "splash");
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, glm::vec2(300, 200));
  EXPECT_EQ(rt->anchorMax, rt->anchorMin);
  // Both anchors are now at the canvas's lower-left corner and the pivot is the middle, so the
  // minimum is minus half the size.
  ExpectRect(rt->canvasRect(), {-150, -100}, {300, 200});

  image->overrideSprite = {};
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, glm::vec2(256, 128));
}

}  // namespace
