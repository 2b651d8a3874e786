// The tween library: scaling and moving objects over time with easing
// curves, delays, completion callbacks, cancelling, and targets that vanish.
#include <algorithm>

#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweener.h"
#include "platform/ui/UiServer.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;
using Ease = cs::Easing::Type;

// Tweens are started through Tweener's static calls, adjusted through the handle these return, and
// followed by stepping the engine. The runner is reached through the engine and keeps working
// after a scene load. A tween ends when its time is up, when it is cancelled or when its object is
// destroyed, and only the first of these calls its completion callback.
class TweenerTest : public EngineFixture {};

TEST_F(TweenerTest, ScalePopsFromItsCurrentScaleAndSettlesExactly) {
  auto* star = CreateGameObject("Star");
  star->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  int completed = 0;
  cs::Tweener::Scale(*star, {1, 1, 1}, 0.5f).SetEase(Ease::EaseOutBack).SetOnComplete([&] {
    ++completed;
  });
  float lowest = 1.5f;
  // 29 frames stop just short of the 0.5 s duration, so the callback must not have run yet; the
  // two frames after the loop carry it past the end.
  for (int i = 0; i < 29; ++i) {
    Step(kFrame);
    lowest = std::min(lowest, star->transform().localScale().x);
  }
  // The scale shrinks from 1.5 to 1, so overshooting by a tenth of that 0.5 dips to about 0.95.
  EXPECT_LT(lowest, 1.0f) << "ease-out-back overshoots past the end value";
  EXPECT_EQ(completed, 0);
  StepFrames(2);
  EXPECT_EQ(star->transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(cs::Tweener::IsTweening(*star));
  StepFrames(10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, MoveSlidesAUiElementsAnchoredPosition) {
  cs::UiServer::Of(engine).SetScreenSize({1280, 720});
  auto* canvas = CreateGameObject("Canvas");
  canvas->AddComponent<cs::Canvas>();
  auto* item = CreateGameObject("Item", &canvas->transform());
  auto* rt = item->AddComponent<cs::RectTransform>();
  item->transform().SetLocalPosition({-500, 0, 0});
  auto handle = cs::Tweener::Move(*rt, {0, 0, 0}, 0.5f).SetEase(Ease::EaseOutBack);
  EXPECT_TRUE(handle.running());
  StepSeconds(0.25);
  // At half time ease-out-back is already at 1.0877, which puts x near -500 + 500 x 1.0877 = 44; a
  // linear move would still be at -250.
  EXPECT_GT(rt->anchoredPosition().x, -100.0f);
  StepSeconds(0.3);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_FALSE(handle.running());
  handle.SetEase(Ease::Linear).SetDelay(1);  // harmless once the tween has ended
}

TEST_F(TweenerTest, DelayAndTimeScaleHoldATweenBack) {
  auto* a = CreateGameObject("Delayed");
  auto* b = CreateGameObject("Paused");
  auto* c = CreateGameObject("Realtime");
  cs::Tweener::MoveLocal(*a, {10, 0, 0}, 0.5f).SetDelay(0.35f);
  cs::Tweener::Move(*b, {10, 0, 0}, 0.5f);
  cs::Tweener::Move(*c, {10, 0, 0}, 0.5f).SetIgnoreTimeScale(true);
  StepSeconds(0.3);
  EXPECT_EQ(a->transform().localPosition().x, 0.0f);
  time().SetTimeScale(0.0f);
  // B is caught 0.3 s into its 0.5 s move, so any drift during the pause would show.
  const float bPaused = b->transform().position().x;
  StepSeconds(1.0);
  EXPECT_EQ(b->transform().position().x, bPaused);
  EXPECT_EQ(a->transform().localPosition().x, 0.0f) << "the delay is game time too";
  EXPECT_EQ(c->transform().position(), glm::vec3(10, 0, 0));
  time().SetTimeScale(1.0f);
  StepSeconds(0.3);
  // 0.3 s before the pause and 0.3 s after it make 0.6 s of game time, enough to finish the 0.5 s
  // move.
  EXPECT_EQ(b->transform().position(), glm::vec3(10, 0, 0));
  // The same 0.6 s less the 0.35 s delay puts A 0.25 s into its move, so it lies strictly between
  // its ends.
  EXPECT_GT(a->transform().localPosition().x, 0.0f);
  EXPECT_LT(a->transform().localPosition().x, 10.0f);
}

TEST_F(TweenerTest, TweenOfADestroyedObjectEndsQuietly) {
  auto* doomed = CreateGameObject("Doomed");
  auto* other = CreateGameObject("Other");
  bool called = false;
  cs::Tweener::Scale(*doomed, {2, 2, 2}, 1.0f).SetOnComplete([&] { called = true; });
  cs::Tweener::Scale(*other, {2, 2, 2}, 1.0f);
  StepFrames(10);
  // Destroyed while its tween is running; the second object's tween must still reach its end.
  Destroy(doomed);
  StepSeconds(1.5);
  EXPECT_FALSE(called);
  EXPECT_EQ(other->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(cs::Tweener::Of(engine).activeCount(), 0u);
}

TEST_F(TweenerTest, CancelStopsAnObjectsTweensWhereTheyStand) {
  auto* box = CreateGameObject("Box");
  bool called = false;
  cs::Tweener::MoveLocal(*box, {0, 10, 0}, 1.0f).SetOnComplete([&] { called = true; });
  cs::Tweener::Scale(*box, {3, 3, 3}, 1.0f);
  StepSeconds(0.5);
  cs::Tweener::Cancel(*box);
  EXPECT_FALSE(cs::Tweener::IsTweening(*box));
  const glm::vec3 at = box->transform().localPosition();
  StepSeconds(1.0);
  EXPECT_EQ(box->transform().localPosition(), at);
  // Half of the one second has run, so the box stands half way to 10.
  EXPECT_NEAR(at.y, 5.0f, 0.2f);
  EXPECT_FALSE(called);
}

TEST_F(TweenerTest, OnCompleteMayChainTheNextTween) {
  auto* box = CreateGameObject("Box");
  int legs = 0;
  // The callback starts a tween while the runner is finishing another, so the runner must cope
  // with additions at that point. It captures locals by reference, which works because they
  // outlive the steps below.
  cs::Tweener::MoveLocal(*box, {5, 0, 0}, 0.25f).SetOnComplete([&] {
    ++legs;
    cs::Tweener::MoveLocal(*box, {5, 5, 0}, 0.25f).SetOnComplete([&] { ++legs; });
  });
  StepSeconds(0.7);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(5, 5, 0));
}

TEST_F(TweenerTest, ValueTweenHandsOutNumbersAndTheRunnerSurvivesSceneLoads) {
  sceneManager().Register("Menu", 0, [](cs::Scene&) {});
  auto* owner = CreateGameObject("Owner");
  float last = -1.0f;
  cs::Tweener::Value(*owner, 0.0f, 100.0f, 0.5f, [&](float v) { last = v; });
  StepSeconds(0.25);
  // 0.25 s of 0.5 s is half the range from 0 to 100.
  EXPECT_NEAR(last, 50.0f, 2.0f);
  sceneManager().LoadScene("Menu");  // the owner goes with its scene
  StepFrames(1);
  // Read after the frame that switches scenes, since the tween may still hand out a value earlier
  // in that frame.
  const float atLoad = last;
  StepSeconds(0.5);
  EXPECT_EQ(last, atLoad);
  // A new tween in the new scene shows that the runner itself was not lost with the old one.
  auto* next = CreateGameObject("Next");
  cs::Tweener::Scale(*next, {2, 2, 2}, 0.1f);
  StepSeconds(0.2);
  EXPECT_EQ(next->transform().localScale(), glm::vec3(2, 2, 2));
}

}  // namespace
