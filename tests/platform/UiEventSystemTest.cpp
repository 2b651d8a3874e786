// Pointer input through the EventSystem: which element a pointer hits, button
// clicks, and drags of a scroll view.
#include <cmath>
#include <functional>

#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;

// Builds small canvases, sends pointer events at screen points and reads back the object hit, a
// button's state or a click count. The default canvas is 1280 by 720 like the screen set here, so
// a canvas unit is a screen pixel and a panel at {0, 0} lies centred on kCentre. Panel makes the
// elements, and MakeButton puts a counting button on one.
class UiEventSystemTest : public EngineFixture {
 protected:
  UiEventSystemTest() { cs::UiServer::Of(engine).SetScreenSize({1280, 720}); }

  cs::Canvas* MakeCanvas(const char* name, int sortOrder = 0) {
    auto* c = CreateGameObject(name)->AddComponent<cs::Canvas>();
    c->sortOrder = sortOrder;
    return c;
  }
  // A centred image element of `size` at `position` (canvas units from the
  // parent's centre).
  cs::Image* Panel(const char* name, cs::Transform& parent, glm::vec2 size,
                   glm::vec2 position = {0, 0}) {
    // Anchors and pivot keep their defaults, which centre the element on its parent. Edges follow
    // from half the size: {400, 400} on the root canvas covers x 440 to 840 and y 160 to 560.
    auto* go = CreateGameObject(name, &parent);
    auto* rt = go->AddComponent<cs::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return go->AddComponent<cs::Image>();
  }
  cs::Button* MakeButton(const char* name, cs::Transform& parent, glm::vec2 size,
                         glm::vec2 position = {0, 0}) {
    auto* image = Panel(name, parent, size, position);
    auto* b = image->gameObject().AddComponent<cs::Button>();
    b->onClick.AddListener([this] { ++clicks; });
    return b;
  }

  // Members initialise in this order, after the EngineFixture base. MakeCanvas may therefore use
  // CreateGameObject, but must not touch clicks, which has no value yet.
  cs::EventSystem& events = cs::EventSystem::Ensure(engine);
  cs::Canvas* canvas = MakeCanvas("Canvas");
  int clicks = 0;
  static constexpr glm::vec2 kCentre{640, 360};
};

TEST_F(UiEventSystemTest, HitTestPicksTheTopmostRaycastTarget) {
  auto& root = canvas->transform();
  auto* back = Panel("Back", root, {400, 400});
  auto* front = Panel("Front", root, {200, 200});
  auto* badge = Panel("Badge", front->transform(), {50, 50});
  // The squares are nested about the centre: badge covers x 615 to 665, front 540 to 740, back 440
  // to 840. All three are under the pointer here, while x = 700 further down misses badge.
  EXPECT_EQ(events.RaycastTop(kCentre), &badge->gameObject()) << "a child is above its parent";
  EXPECT_EQ(events.RaycastAll(kCentre), (std::vector<cs::Graphic*>{badge, front, back}));
  EXPECT_EQ(events.RaycastTop(kCentre + glm::vec2(60, 0)), &front->gameObject())
      << "a later sibling is above an earlier one";

  badge->raycastTarget = false;
  // Switches off the image alone. The object stays active and so does badge below it, which is why
  // badge had to stop being a target first.
  front->SetEnabled(false);
  EXPECT_EQ(events.RaycastTop(kCentre), &back->gameObject())
      << "non-targets and hidden images let the pointer through";

  // A canvas made later but sorted lower stays beneath; a higher one wins.
  auto* lowCanvas = MakeCanvas("Low", -1);
  auto* under = Panel("Under", lowCanvas->transform(), {1280, 720});
  EXPECT_EQ(events.RaycastTop(kCentre), &back->gameObject());
  EXPECT_EQ(events.RaycastTop({5, 5}), &under->gameObject());
  auto* popupCanvas = MakeCanvas("Popup", 5);
  auto* popup = Panel("Popup", popupCanvas->transform(), {100, 100});
  EXPECT_EQ(events.RaycastTop(kCentre), &popup->gameObject());
  popup->gameObject().SetActive(false);
  EXPECT_EQ(events.RaycastTop(kCentre), &back->gameObject()) << "inactive objects are skipped";
  lowCanvas->SetEnabled(false);
  EXPECT_EQ(events.RaycastTop({5, 5}), nullptr) << "a disabled canvas catches nothing";
}

// What is destroyed this frame catches nothing, though it stays in the scene
// (and is drawn) until the frame ends: the pointer reaches what lies beneath.
TEST_F(UiEventSystemTest, WhatIsDestroyedThisFrameCatchesNoPointer) {
  auto& root = canvas->transform();
  auto* back = Panel("Back", root, {400, 400});
  auto* group = Panel("Group", root, {300, 300});
  auto* front = Panel("Front", group->transform(), {200, 200});
  auto* topCanvas = MakeCanvas("Top", 5);
  // Big enough to cover the centre laid out under no canvas too.
  auto* popup = Panel("Popup", topCanvas->transform(), {3000, 3000});
  ASSERT_EQ(events.RaycastTop(kCentre), &popup->gameObject());

  // No frame is stepped between these calls, so the objects still exist and the answer has to
  // change from the pending destruction itself. The hit goes down one layer at a time: popup,
  // front, group, back.
  Destroy(topCanvas);  // the canvas alone: its panel is left under no canvas
  EXPECT_EQ(events.RaycastTop(kCentre), &front->gameObject());
  Destroy(front);  // the image alone
  EXPECT_EQ(events.RaycastTop(kCentre), &group->gameObject());
  Destroy(&group->gameObject());  // an object and what is below it
  EXPECT_EQ(events.RaycastAll(kCentre), (std::vector<cs::Graphic*>{back}));
  Step(kFrame);
  EXPECT_EQ(events.RaycastAll(kCentre), (std::vector<cs::Graphic*>{back}));
}

// A graphic that shows nothing lets the pointer through: an empty or fully
// transparent label, a transparent image, an image filled to 0.
TEST_F(UiEventSystemTest, GraphicsThatShowNothingAreNotHit) {
  auto& root = canvas->transform();
  auto* back = Panel("Back", root, {400, 400});
  auto* gauge = Panel("Gauge", root, {100, 100});
  gauge->fillMethod = cs::Image::FillMethod::Horizontal;
  auto* labelObject = CreateGameObject("Label", &root);  // on top of the gauge
  labelObject->AddComponent<cs::RectTransform>()->sizeDelta = {200, 200};
  auto* label = labelObject->AddComponent<cs::Text>();
  // The cases run in order on the same objects, with nothing reset in between. The label made
  // transparent in the third stays so, which is what lets the last three reach the gauge and back;
  // moving a case changes the expected results.
  struct Case {
    const char* what;
    std::function<void()> set;
    cs::GameObject* top;
  } cases[] = {
      {"an empty label", [&] { label->text.clear(); }, &gauge->gameObject()},
      {"a label with text", [&] { label->text = std::string(1, '3'); }, labelObject},
      {"a transparent label", [&] { label->color.a = 0.0f; }, &gauge->gameObject()},
      {"a gauge filled to 0", [&] { gauge->SetFillAmount(0.0f); }, &back->gameObject()},
      {"a gauge partly filled", [&] { gauge->SetFillAmount(0.5f); }, &gauge->gameObject()},
      {"a transparent image", [&] { gauge->color.a = 0.0f; }, &back->gameObject()},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(events.RaycastTop(kCentre), c.top) << c.what;
  }
}

TEST_F(UiEventSystemTest, ButtonClicksOnPressAndReleaseInsideOnly) {
  auto* button = MakeButton("Play", canvas->transform(), {200, 100});
  // Its caption catches the pointer and hands the click up to the button.
  auto* caption = CreateGameObject("Label", &button->transform());
  // Anchors on the parent's two corners with a zero sizeDelta make the caption exactly as big as
  // the button, 200 by 100, so a pointer over the button lands on the caption.
  caption->AddComponent<cs::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  caption->GetComponent<cs::RectTransform>()->sizeDelta = {0, 0};
  caption->AddComponent<cs::Text>()->text = "PLAY";
  ASSERT_EQ(events.RaycastTop(kCentre), caption);

  events.Tap(kCentre);
  EXPECT_EQ(clicks, 1);

  events.PointerDown(kCentre);
  EXPECT_EQ(button->state(), cs::Button::State::Pressed);
  events.PointerMove(kCentre + glm::vec2(300, 0));
  events.PointerUp(kCentre + glm::vec2(300, 0));
  EXPECT_EQ(clicks, 1) << "released outside: no click";

  events.PointerDown(kCentre + glm::vec2(300, 0));
  events.PointerUp(kCentre);
  EXPECT_EQ(clicks, 1) << "pressed outside: no click";

  button->interactable = false;
  events.Tap(kCentre);
  // Press clicks without a pointer, so it needs the same refusals. The blocks from here on switch
  // off interactable, the component and the object in turn.
  button->Press();
  EXPECT_EQ(clicks, 1) << "a non-interactable button ignores pointer and Press";
  EXPECT_EQ(button->state(), cs::Button::State::Disabled);

  button->interactable = true;
  button->SetEnabled(false);
  button->Press();
  EXPECT_EQ(clicks, 1) << "a disabled button component ignores Press";
  button->SetEnabled(true);
  button->gameObject().SetActive(false);
  button->Press();
  events.Tap(kCentre);
  EXPECT_EQ(clicks, 1) << "a hidden button ignores both";
  button->gameObject().SetActive(true);
  // With everything switched back on the count goes from 1 to 2, so it was the switches that held
  // back the earlier calls.
  button->Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventSystemTest, MouseHoverHighlightsAButtonAndAFingerLeavesOnRelease) {
  auto* button = MakeButton("Options", canvas->transform(), {200, 100});
  // Hovering is tried with the mouse's pointer id. The finger below has id 3, and its button
  // returns to Normal on release although the point is still inside it.
  const int mouse = cs::PointerEventData::kMousePointerId;
  events.PointerMove(kCentre, mouse);
  EXPECT_EQ(button->state(), cs::Button::State::Highlighted);
  events.PointerMove({10, 10}, mouse);
  EXPECT_EQ(button->state(), cs::Button::State::Normal);

  events.PointerDown(kCentre, 3);
  EXPECT_EQ(button->state(), cs::Button::State::Pressed);
  EXPECT_EQ(button->stateColor(), button->pressedColor);
  events.PointerUp(kCentre, 3);
  EXPECT_EQ(button->state(), cs::Button::State::Normal);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, RemoveAllListenersLeavesOnlyListenersAddedAfter) {
  auto* button = MakeButton("Download", canvas->transform(), {200, 100});
  int later = 0;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { ++later; });
  events.Tap(kCentre);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(later, 1);
}

TEST_F(UiEventSystemTest, PressGoesToTheTopmostButtonOnly) {
  MakeButton("Under", canvas->transform(), {400, 400});
  int overClicks = 0;
  // Built from Panel and not MakeButton, so its clicks go to overClicks alone and clicks stands
  // for the button beneath.
  auto* over =
      Panel("Over", canvas->transform(), {100, 100})->gameObject().AddComponent<cs::Button>();
  over->onClick.AddListener([&] { ++overClicks; });
  events.Tap(kCentre);
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks, 0);
  events.Tap(kCentre + glm::vec2(150, 0));
  EXPECT_EQ(clicks, 1);
}

// Adds a 400 by 300 view with content 2000 wide and as tall as the view. Centred, the content
// sticks out by (2000 - 400) / 2 = 800 on the left and on the right, which gives the travel from
// 800 to -800 that the tests count on. The page button under kCentre tells a tap from a drag
// through clicks.
class ScrollViewTest : public UiEventSystemTest {
 protected:
  ScrollViewTest() {
    viewImage = Panel("View", canvas->transform(), {400, 300});
    scroll = viewImage->gameObject().AddComponent<cs::ScrollRect>();
    auto* contentObject = CreateGameObject("Content", &viewImage->transform());
    auto* content = contentObject->AddComponent<cs::RectTransform>();
    content->sizeDelta = {2000, 300};
    scroll->content = content;
    scroll->vertical = false;
    // A page button under the finger: a drag must not click it.
    MakeButton("Page", content->transform(), {300, 200});
  }
  cs::RectTransform& content() { return *scroll->content; }

  cs::Image* viewImage = nullptr;
  cs::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollViewTest, DragMovesTheContentAndLeavesAVelocityThatDecays) {
  StepFrames(1);
  events.PointerDown(kCentre);
  // Six moves of {-30, 12}, one a frame, end at {-180, 72}. The content must receive the full 180,
  // so the part moved before the drag threshold is not lost, and none of the 72.
  for (int i = 1; i <= 6; ++i) {
    events.PointerMove(kCentre + glm::vec2(-30.0f * i, 12.0f * i));
    Step(kFrame);
  }
  EXPECT_EQ(content().anchoredPosition(), glm::vec2(-180, 0))
      << "the content follows the finger from the press, on the horizontal axis only";
  events.PointerUp(kCentre + glm::vec2(-180, 72));
  EXPECT_EQ(clicks, 0) << "the drag cancelled the page button's click";
  EXPECT_FALSE(scroll->dragging());
  const float released = scroll->velocity().x;
  // 30 units in a sixtieth of a second is 1800 a second; the loose bound leaves room for a
  // velocity smoothed over several frames.
  EXPECT_LT(released, -1000.0f) << "about 30 units a frame at 60 frames a second";
  EXPECT_EQ(scroll->velocity().y, 0.0f);

  // The glide carries on leftwards, slowing, in real time even while paused.
  time().SetTimeScale(0.0f);
  float lastX = content().anchoredPosition().x;
  float lastSpeed = std::fabs(released);
  // Half a second of glide. Even at the full 1800 a second the content travels about 570 units
  // more, to about -750, so the edge at -800 plays no part in the slowing.
  for (int i = 0; i < 30; ++i) {
    Step(kFrame);
    EXPECT_LT(content().anchoredPosition().x, lastX);
    EXPECT_LT(std::fabs(scroll->velocity().x), lastSpeed);
    lastX = content().anchoredPosition().x;
    lastSpeed = std::fabs(scroll->velocity().x);
  }
  // The glide keeps 0.135 of its speed per second. After 30 frames the share left is the square
  // root of that, about 0.367, so 1800 would fall to about 661.
  EXPECT_NEAR(lastSpeed, std::fabs(released) * std::pow(0.135f, 0.5f), 1.0f);
  StepSeconds(10);
  // The comparison is with exact zero, which shrinking by a factor does not give: 0.135 to the
  // power 10 is still about 2e-9. The last tiny speed has to be cut off.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0)) << "the glide comes to rest";
  const float restX = content().anchoredPosition().x;
  StepFrames(5);
  EXPECT_EQ(content().anchoredPosition().x, restX);
}

TEST_F(ScrollViewTest, SmallMovesStayATapAndAPressStopsAGlide) {
  events.PointerDown(kCentre);
  events.PointerMove(kCentre + glm::vec2(-4, 0));
  events.PointerUp(kCentre + glm::vec2(-4, 0));
  EXPECT_EQ(clicks, 1) << "under the drag threshold the page button is clicked";
  EXPECT_EQ(content().anchoredPosition(), glm::vec2(0, 0));

  scroll->SetVelocity({-500, 0});
  StepFrames(2);
  EXPECT_LT(content().anchoredPosition().x, 0.0f);
  events.PointerDown(kCentre);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0, 0));
  const float heldX = content().anchoredPosition().x;
  // The finger is still down, so the content must stay put over several frames and not just on the
  // press.
  StepFrames(3);
  EXPECT_EQ(content().anchoredPosition().x, heldX);
}

TEST_F(ScrollViewTest, NormalizedPositionSpansTheContentBeyondTheViewport) {
  scroll->movementType = cs::ScrollRect::MovementType::Clamped;
  scroll->SetNormalizedPosition({0, 0});
  // The limits are the overhang on one side, 800 and -800. An anchored x of 0 lies halfway and
  // reads as (800 - 0) / 1600 = 0.5.
  EXPECT_NEAR(content().anchoredPosition().x, 800.0f, 1e-3f) << "left edges aligned";
  scroll->SetNormalizedPosition({1, 0});
  EXPECT_NEAR(content().anchoredPosition().x, -800.0f, 1e-3f) << "right edges aligned";
  EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-5f);
  content().SetAnchoredPosition({0, 0});
  EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-5f);

  // Clamped: a drag past the end stops at the edge.
  events.PointerDown(kCentre);
  events.PointerMove(kCentre + glm::vec2(-1500, 0));
  events.PointerUp(kCentre + glm::vec2(-1500, 0));
  EXPECT_NEAR(content().anchoredPosition().x, -800.0f, 1e-3f);
}

}  // namespace
