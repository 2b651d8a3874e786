// Showcase motion: the orbiting camera, the two turntables, the follow
// marker, the showcase car's paint and stop, and the sticker switcher.
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ambience/CamRotation.h"
#include "ambience/CarColorChange.h"
#include "ambience/CarRotate.h"
#include "ambience/CharacterRotation.h"
#include "ambience/FollowPlayer.h"
#include "ambience/Stickers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/ui/TweenRotation.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Each test puts a showcase component on a bare object and then reads back the transform, the
// material, the target or the enabled flag that the component should have set. The motion tests
// get there by stepping the engine, while the uniform paint and sticker tests call the component's
// methods directly. Settings such as the orbit's centre or the turntable's speed are assigned
// before the first step, so that the first frame already sees them. The finger drag test makes its
// own engines, since it compares two frame rates.
class ShowcaseTest : public testing::EngineFixture {
 protected:
  cs::GameObject* Make(const char* name, glm::vec3 at = {0, 0, 0}) {
    cs::GameObject* go = engine.activeScene().CreateGameObject(name);
    go->transform().SetPosition(at);
    return go;
  }
  // Yaw of an object's forward, degrees.
  static float Yaw(const cs::GameObject* go) {
    // With x as the first argument, forward along +z is 0 degrees and along +x is 90. The result
    // lies between -180 and 180, so a turn of 190 degrees reads as -170.
    const glm::vec3 f = go->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST_F(ShowcaseTest, TheOrbitPutsTheObjectAtItsRadiusAndGoesRoundIn4Point5Seconds) {
  cs::GameObject* centre = Make("Centre", {10, 0, 0});
  cs::GameObject* cam = Make("Cam", {15, 0, 0});  // 5 units away
  auto* orbit = cam->AddComponent<CamRotation>();
  orbit->center = centre;
  engine.Step(kFrame);  // Start places it, Update turns it a frame
  EXPECT_NEAR(glm::length(cam->transform().position() - centre->transform().position()), 2.0f,
              1e-4f);
  // Taken after the first step, so the frame already turned there does not count against the full
  // round.
  const glm::vec3 start = cam->transform().position();
  StepFrames(270);  // 4.5 s later: back where it was
  EXPECT_NEAR(glm::length(cam->transform().position() - start), 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(cam->transform().position() - centre->transform().position()), 2.0f,
              1e-3f);
  StepFrames(67);  // a quarter more: 90 degrees round
  const glm::vec3 d = cam->transform().position() - centre->transform().position();
  // Directions at right angles have a dot product of 0. A round takes 270 frames, so 67 of them
  // turn 67 / 270 x 360 = 89.3 degrees, whose cosine of about 0.012 is inside the tolerance.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(d), glm::normalize(start - glm::vec3(10, 0, 0)))),
              0.0f, 0.05f);
}

TEST_F(ShowcaseTest, TheOrbitFollowsAMovingCentreAtItsPullSpeed) {
  cs::GameObject* centre = Make("Centre");
  // Already at the radius of 2, so the first step has no distance to correct.
  cs::GameObject* cam = Make("Cam", {0, 0, -2});
  auto* orbit = cam->AddComponent<CamRotation>();
  orbit->center = centre;
  // With the turning off, a change in distance can come only from the pull.
  orbit->rotationSpeed = 0.0f;
  engine.Step(kFrame);
  centre->transform().SetPosition({0, 0, 1});  // now 3 away
  StepFrames(60);
  EXPECT_NEAR(glm::length(cam->transform().position() - centre->transform().position()), 2.5f,
              0.01f)
      << "pulled back by 0.5 m in a second";
}

TEST_F(ShowcaseTest, AnObjectAtTheCentreOrAZeroAxisNeverGoesToNaN) {
  cs::GameObject* centre = Make("Centre", {1, 2, 3});
  // The object sits exactly on its centre, so the offset between them has no length and gives no
  // direction to push it out along. Normalising it, or the zero axis set below, would divide by
  // zero and spread NaN into the position.
  cs::GameObject* cam = Make("Cam", {1, 2, 3});
  auto* orbit = cam->AddComponent<CamRotation>();
  orbit->center = centre;
  orbit->axis = {0, 0, 0};
  StepFrames(30);
  const glm::vec3 p = cam->transform().position();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_NEAR(glm::length(p - glm::vec3(1, 2, 3)), 2.0f, 1e-4f) << "put behind its own view";
  // The expected spot is the centre minus two units of the object's own forward, so it must still
  // lie there after 30 frames.
  EXPECT_NEAR(glm::length(p - (glm::vec3(1, 2, 3) - cam->transform().forward() * 2.0f)), 0.0f,
              1e-4f)
      << "a zero axis does not turn it";
}

TEST_F(ShowcaseTest, TheTurntableMakesAQuarterTurnASecondAndHoldsWhilePaused) {
  cs::GameObject* table = Make("Table");
  table->AddComponent<CarRotate>()->Rotation = {0, 90, 0};
  StepFrames(60);
  // Rotation is in degrees a second, so 60 frames of a sixtieth of a second add up to 90 degrees.
  EXPECT_NEAR(Yaw(table), 90.0f, 0.01f);
  engine.time().SetTimeScale(0.0f);
  StepFrames(60);
  EXPECT_NEAR(Yaw(table), 90.0f, 0.01f);
}

TEST_F(ShowcaseTest, AFingerDragTurnsByItsLengthAtAnyFrameRate) {
  // The same 300-pixel drag, in one second, at 60 and at 30 frames a second.
  auto dragged = [](int fps) {
    // A separate engine for each rate keeps pointer state and rotation from leaking from one run
    // into the other.
    cs::Engine e{
        cs::EngineConfig{.headless = true, .seed = 1, .webBase = curbside::testing::kNoWebOrigin}};
    cs::Input& input = cs::Input::Ensure(e);
    cs::GameObject* go = e.activeScene().CreateGameObject("Figure");
    go->AddComponent<CharacterRotation>();
    input.viewPointer = glm::vec2(400, 300);
    // The pointer has not moved yet, so this step gives the drag its starting point, and the first
    // move below is measured from 400.
    e.Step(1.0 / fps);
    for (int i = 1; i <= fps; ++i) {
      // The position is worked out from i instead of being added up, so both rates end exactly at
      // 700. Each step moves 5 pixels at 60 frames a second and 10 at 30.
      input.viewPointer = glm::vec2(400.0f + 300.0f * i / fps, 300);
      e.Step(1.0 / fps);
    }
    const glm::vec3 f = go->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  };
  const float at60 = dragged(60);
  const float at30 = dragged(30);
  // 300 px x 2 x -0.8 / 60 = -8 degrees, plus the idle drift of the first frame.
  EXPECT_NEAR(at60, -8.0f, 0.01f);
  // The first frame's idle drift differs with its length, 0.2 / 60 = 0.003 degrees against 0.2 /
  // 30 = 0.007, and that difference stays within the tolerance.
  EXPECT_NEAR(at30, at60, 0.01f);
}

TEST_F(ShowcaseTest, WithoutAFingerTheFigureDriftsSlowly) {
  cs::GameObject* go = Make("Figure");
  go->AddComponent<CharacterRotation>();
  StepFrames(600);
  // 600 frames are 10 seconds, and 10 x 0.2 gives 2 degrees, in the negative direction.
  EXPECT_NEAR(Yaw(go), -2.0f, 0.01f) << "0.2 degrees a second";
}

TEST_F(ShowcaseTest, TheMarkerCopiesThePositionOfPlayer1NotItsRotationAndLooksItUpOnce) {
  cs::GameObject* car = Make("Car", {5, 0, 5});
  car->tag = "Player1";
  car->transform().SetEulerAngles({0, 40, 0});
  cs::GameObject* marker = Make("playerPoint");
  auto* follow = marker->AddComponent<FollowPlayer>();
  // These frames let the marker find the car before it moves, so the next step shows that the
  // position is read again each time while the lookup is not repeated.
  StepFrames(3);
  car->transform().SetPosition({7, 0, 9});
  engine.Step(kFrame);
  EXPECT_EQ(marker->transform().position(), glm::vec3(7, 0, 9));
  EXPECT_NEAR(Yaw(marker), 0.0f, 1e-4f);
  EXPECT_EQ(follow->lookups(), 1);
  // Lost: looked up again, and the new car is followed.
  car->SetActive(false);
  cs::GameObject* other = Make("Other", {-3, 0, 2});
  other->tag = "Player1";
  // The first car still exists and still carries its tag, but being inactive is enough to count as
  // lost.
  StepFrames(2);
  EXPECT_EQ(marker->transform().position(), glm::vec3(-3, 0, 2));
  EXPECT_EQ(follow->lookups(), 2);
}

TEST_F(ShowcaseTest, AnotherMarkerOnlyKeepsTheCylinderAndAMissingCarMovesNothing) {
  cs::GameObject* cylinder = Make("Cyl", {1, 1, 1});
  cylinder->tag = "cylinder";
  // The two followers differ in name, and with it in what they look for. "Arrow" takes the
  // cylinder as its target yet stays where it is, while "playerPoint" finds no object tagged
  // Player1 and stays as well.
  cs::GameObject* other = Make("Arrow", {4, 0, 0});
  auto* follow = other->AddComponent<FollowPlayer>();
  cs::GameObject* lonely = Make("playerPoint", {2, 0, 2});
  lonely->AddComponent<FollowPlayer>();
  StepFrames(3);
  EXPECT_EQ(follow->target.Get(), cylinder);
  EXPECT_EQ(other->transform().position(), glm::vec3(4, 0, 0));
  EXPECT_EQ(lonely->transform().position(), glm::vec3(2, 0, 2));
}

TEST_F(ShowcaseTest, TheShowcaseCarTakesAListedPaintAndStopsSpinningAfterDisableTime) {
  cs::GameObject* car = Make("Showcase");
  auto* body = car->AddComponent<cs::MeshRenderer>();
  auto* spin = car->AddComponent<cs::TweenRotation>();
  spin->to = {0, 360, 0};
  // The test runs for little more than 5 seconds, so a looping turn of 10 seconds cannot end by
  // itself, and a disabled tween must be the work of DisableTime.
  spin->duration = 10.0f;
  spin->style = cs::UiTweener::Style::Loop;
  auto* paint = car->AddComponent<CarColorChange>();
  paint->bodyMesh = body;
  paint->CarColorList = {{"Red", {1, 0, 0, 1}}, {"Blue", {0, 0, 1, 1}}, {"Green", {0, 1, 0, 1}}};
  paint->tweenRotaionList.emplace_back(spin);
  paint->DisableTime = 3.0f;
  engine.Step(kFrame);
  // The paint is picked at random, so any name from the list will do.
  EXPECT_TRUE(body->material().name == "Red" || body->material().name == "Blue" ||
              body->material().name == "Green");
  // With the first frame this makes about 2.92 seconds, just short of DisableTime, and the 0.2
  // that follow bring it to about 3.12.
  StepSeconds(2.9);
  EXPECT_TRUE(spin->enabled());
  StepSeconds(0.2);
  EXPECT_FALSE(spin->enabled());
  const float stopped = Yaw(car);
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(Yaw(car), stopped);
}

TEST_F(ShowcaseTest, PaintsAreChosenUniformlyAndAnEmptyListKeepsThePaint) {
  int counts[3] = {0, 0, 0};
  cs::GameObject* car = Make("Showcase");
  auto* body = car->AddComponent<cs::MeshRenderer>();
  auto* paint = car->AddComponent<CarColorChange>();
  paint->bodyMesh = body;
  paint->CarColorList = {{"P0", {1, 0, 0, 1}}, {"P1", {0, 0, 1, 1}}, {"P2", {0, 1, 0, 1}}};
  for (int i = 0; i < 3000; ++i) {
    paint->ApplyRandomCarColor();
    // The last character of the name is the paint's index: "P2" ends in '2', and '2' - '0' is 2. A
    // paint whose name ends in anything but 0, 1 or 2 would write outside counts.
    ++counts[body->material().name.back() - '0'];
  }
  // 3000 draws over three paints should give 1000 each, with a standard deviation of about 26, so
  // a margin of 100 is almost four of them.
  for (int c : counts) EXPECT_NEAR(c, 1000, 100);
  paint->CarColorList.clear();
  cs::Material kept = body->material();
  // No listed paint has this name, so a repaint from the emptied list would show.
  kept.name = "Kept";
  body->SetMaterial(kept);
  paint->ApplyRandomCarColor();
  EXPECT_EQ(body->material().name, "Kept");
}

TEST_F(ShowcaseTest, AStickerChoicePutsTheDesignOnEveryStickerMesh) {
  cs::GameObject* car = Make("Car");
  auto* stickers = car->AddComponent<Stickers>();
  for (int i = 0; i < 4; ++i)
    stickers->stickersList.emplace_back(Make("Sticker")->AddComponent<cs::MeshRenderer>());
  stickers->matList = {{"D0", {1, 1, 1, 1}}, {"D1", {1, 0, 0, 1}}, {"D2", {0, 1, 0, 1}}};
  stickers->StickersTexturesChange(2);
  for (auto& s : stickers->stickersList) EXPECT_EQ(s->material().name, "D2");
  // The valid choices are 0 to 2, so 3 is one past the end and -1 is below the start. Both must be
  // ignored, leaving the design chosen last.
  stickers->StickersTexturesChange(3);
  stickers->StickersTexturesChange(-1);
  for (auto& s : stickers->stickersList) EXPECT_EQ(s->material().name, "D2");
  // With no designs left even index 0 is out of range, so the meshes keep what they have.
  stickers->matList.clear();
  stickers->StickersTexturesChange(0);
  for (auto& s : stickers->stickersList) EXPECT_EQ(s->material().name, "D2");
}

}  // namespace
}  // namespace curbside
