// The UI toolkit's tweens (rotation, position, colour, scale) and the easing
// curves they share with the tween library.
#include <cmath>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/TweenScale.h"
#include "support/EngineFixture.h"

namespace {

using curbside::testing::EngineFixture;
using Ease = cs::Easing::Type;

// The first tests check the easing curves as plain functions; the rest run the tween components
// that apply them frame by frame. A tween moves a factor between 0 and 1 by elapsed time over
// duration, forwards or backwards, and its curve turns that factor into a blend of from and to.
// Values in mid-run are compared with a tolerance, since frames need not land on the exact moment,
// but end values must match exactly.
TEST(EasingTest, CurvesMatchKnownValues) {
  struct Case {
    Ease type;
    float t;
    float expected;
  };
  // The in-out curves mirror themselves about the middle: EaseInOutCubic gives 4 x 0.25 cubed =
  // 0.0625 at 0.25, and 1 - 0.0625 = 0.9375 at 0.75. EaseInBounce at 0.5 is likewise 1 - 0.765625
  // = 0.234375, from EaseOutBounce at the same point.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::EaseInQuad, 0.5f, 0.25f},
      {Ease::EaseOutQuad, 0.5f, 0.75f},
      {Ease::EaseInOutQuad, 0.25f, 0.125f},
      {Ease::EaseInOutQuad, 0.75f, 0.875f},
      {Ease::EaseInCubic, 0.5f, 0.125f},
      {Ease::EaseOutCubic, 0.5f, 0.875f},
      {Ease::EaseInOutCubic, 0.25f, 0.0625f},
      {Ease::EaseInOutCubic, 0.75f, 0.9375f},
      {Ease::EaseInSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::EaseOutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::EaseInOutSine, 0.5f, 0.5f},
      {Ease::EaseInBack, 0.5f, -0.0876975f},
      {Ease::EaseOutBack, 0.5f, 1.0876975f},
      {Ease::EaseInOutBack, 0.5f, 0.5f},
      {Ease::EaseOutElastic, 0.5f, 1.015625f},
      {Ease::EaseOutBounce, 0.5f, 0.765625f},
      {Ease::EaseOutBounce, 0.8f, 0.94f},
      {Ease::EaseInBounce, 0.5f, 0.234375f},
      // Clamped outside 0..1.
      {Ease::EaseOutBack, -0.5f, 0.0f},
      {Ease::EaseOutBack, 1.5f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(cs::Easing::Evaluate(c.type, c.t), c.expected, 1e-5f)
        << "type " << static_cast<int>(c.type) << " at " << c.t;
}

TEST(EasingTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  // Walks the enumerators by number up to EaseOutBounce; a curve added after that one is not
  // covered until this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::EaseOutBounce); ++i) {
    const auto type = static_cast<Ease>(i);
    EXPECT_EQ(cs::Easing::Evaluate(type, 0.0f), 0.0f) << i;
    EXPECT_EQ(cs::Easing::Evaluate(type, 1.0f), 1.0f) << i;
  }
}

TEST(EasingTest, EaseOutBackOvershootsThenSettles) {
  float peak = 0.0f;
  float peakAt = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float v = cs::Easing::Evaluate(Ease::EaseOutBack, t);
    if (v > peak) {
      peak = v;
      peakAt = t;
    }
  }
  // The curve tops out near t = 0.58, which is why the peak is looked for between 0.5 and 0.8.
  EXPECT_NEAR(peak, 1.1f, 0.005f) << "about ten per cent past the end";
  EXPECT_GT(peakAt, 0.5f);
  EXPECT_LT(peakAt, 0.8f);
}

class TweenTest : public EngineFixture {
 protected:
  // The tween comes back disabled and stays at its start until a test enables it, or calls
  // PlayForward or PlayReverse, which enable it themselves.
  cs::TweenRotation* Leaf() {
    auto* t = CreateGameObject("Leaf")->AddComponent<cs::TweenRotation>();
    t->from = {0, 0, 0};
    t->to = {0, 90, 0};
    t->duration = 1.0f;
    t->SetEnabled(false);  // a gate leaf waits, closed, for the car
    // All leaves of one test add to the same counter.
    t->onFinished.AddListener([this] { ++finished; });
    return t;
  }
  static float Yaw(const cs::UiTweener& t) { return t.transform().localEulerAngles().y; }
  int finished = 0;
};

TEST_F(TweenTest, RotationPlaysForwardAndBackToExactEndValues) {
  auto* leaf = Leaf();
  StepSeconds(0.5);
  EXPECT_EQ(leaf->transform().localRotation(), glm::quat(1, 0, 0, 0))
      << "a disabled tween does not advance";

  leaf->SetEnabled(true);
  leaf->PlayForward();
  StepSeconds(0.5);
  EXPECT_NEAR(Yaw(*leaf), 45.0f, 1.0f);
  // 0.5 + 0.6 = 1.1 s runs past the one second duration, so the tween must have stopped on its
  // exact end value.
  StepSeconds(0.6);
  EXPECT_EQ(leaf->transform().localRotation(), cs::Transform::QuatFromEuler({0, 90, 0}));
  EXPECT_EQ(leaf->tweenFactor(), 1.0f);
  EXPECT_FALSE(leaf->enabled()) << "a finished tween switches itself off";
  EXPECT_EQ(finished, 1);
  StepSeconds(0.5);
  EXPECT_EQ(finished, 1);

  leaf->SetEnabled(true);
  leaf->PlayReverse();
  StepSeconds(0.25);
  // Playing back from factor 1 for a quarter of the duration leaves 0.75, and 0.75 x 90 = 67.5.
  EXPECT_NEAR(Yaw(*leaf), 67.5f, 1.0f);
  StepSeconds(1.0);
  EXPECT_EQ(leaf->transform().localRotation(), cs::Transform::QuatFromEuler({0, 0, 0}));
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, ReversingHalfWayHeadsBackFromWhereItStands) {
  auto* leaf = Leaf();
  leaf->PlayForward();  // enables it too
  StepSeconds(0.25);
  leaf->PlayReverse();
  StepSeconds(0.1);
  // The factor goes from 0.25 down to 0.15, and 0.15 x 90 = 13.5; a reverse that began at the far
  // end would show about 81.
  EXPECT_NEAR(Yaw(*leaf), 13.5f, 1.0f);
  StepSeconds(0.2);
  EXPECT_EQ(leaf->tweenFactor(), 0.0f);
  // onFinished also fires when a reversed tween arrives back at its start.
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, GameTimeTweensWaitAtTimeScaleZeroUnlessTheyIgnoreIt) {
  auto* scaled = Leaf();
  auto* real = Leaf();
  real->ignoreTimeScale = true;
  scaled->PlayForward();
  real->PlayForward();
  time().SetTimeScale(0.0f);
  StepSeconds(2.0);
  EXPECT_EQ(scaled->tweenFactor(), 0.0f);
  EXPECT_EQ(real->transform().localRotation(), cs::Transform::QuatFromEuler({0, 90, 0}));
  time().SetTimeScale(1.0f);
  // The paused two seconds did not count, so the scaled tween still needs its whole duration.
  StepSeconds(1.1);
  EXPECT_EQ(scaled->transform().localRotation(), cs::Transform::QuatFromEuler({0, 90, 0}));
}

TEST_F(TweenTest, StylesDecideWhatHappensAtTheEnd) {
  struct Case {
    cs::UiTweener::Style style;
    float factorAfter1_25s;
    int direction;
    bool enabled;
  };
  // After 1.25 s of a one second tween, Once has stopped at 1, Loop has wrapped round to 0.25, and
  // PingPong has turned at 1 and come back to 0.75.
  const Case cases[] = {
      {cs::UiTweener::Style::Once, 1.0f, 1, false},
      {cs::UiTweener::Style::Loop, 0.25f, 1, true},
      {cs::UiTweener::Style::PingPong, 0.75f, -1, true},
  };
  for (const Case& c : cases) {
    auto* t = CreateGameObject("Spinner")->AddComponent<cs::TweenScale>();
    t->to = {3, 3, 3};
    t->style = c.style;
    StepSeconds(1.25);
    EXPECT_NEAR(t->tweenFactor(), c.factorAfter1_25s, 1e-3f) << static_cast<int>(c.style);
    EXPECT_EQ(t->direction(), c.direction) << static_cast<int>(c.style);
    EXPECT_EQ(t->enabled(), c.enabled) << static_cast<int>(c.style);
    // The scale runs from 1 to 3, so it equals 1 + 2 x factor: 1.5 for Loop and 2.5 for PingPong.
    EXPECT_NEAR(t->transform().localScale().x, 1.0f + 2.0f * c.factorAfter1_25s, 1e-2f);
  }
}

TEST_F(TweenTest, DelayPassesOnEveryEnableBeforeTheTweenMoves) {
  auto* go = CreateGameObject("Slide");
  auto* t = go->AddComponent<cs::TweenPosition>();
  t->from = {-500, 0, 0};
  t->to = {0, 0, 0};
  t->duration = 0.5f;
  t->delay = 0.5f;
  t->method = Ease::EaseOutBack;
  go->transform().SetLocalPosition({-500, 0, 0});
  StepSeconds(0.45);
  EXPECT_EQ(go->transform().localPosition().x, -500.0f);
  float peak = -500.0f;
  // Stepped one frame at a time because the overshoot lies between the start and the end, where
  // the final position would not show it.
  for (int i = 0; i < 40; ++i) {
    Step(kFrame);
    peak = std::max(peak, go->transform().localPosition().x);
  }
  EXPECT_GT(peak, 0.0f) << "ease-out-back overshoots";
  EXPECT_EQ(go->transform().localPosition(), glm::vec3(0, 0, 0));

  t->PlayReverse();  // the finished tween switched itself off; this re-enables it
  StepSeconds(0.45);
  // The delay starts again on being re-enabled: 0.45 s is still inside its 0.5 s, and the next 0.6
  // s covers the rest of it and the whole tween.
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);
  StepSeconds(0.6);
  EXPECT_EQ(go->transform().localPosition(), glm::vec3(-500, 0, 0));
}

TEST_F(TweenTest, ColourTintsTheGraphicOnItsObject) {
  auto* go = CreateGameObject("Fader");
  auto* image = go->AddComponent<cs::Image>();
  auto* t = go->AddComponent<cs::TweenColor>();
  t->from = {1, 1, 1, 0};
  t->to = {0.2f, 0.4f, 0.6f, 1};
  t->duration = 0.5f;
  StepSeconds(0.25);
  // Half of the 0.5 s has passed, so alpha is about half way from 0 to 1.
  EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
  StepSeconds(0.3);
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(t->value(), image->color);
}

}  // namespace
