// The renderer on a real GL context without a display (SDL's offscreen
// driver, EGL on Mesa): the gameplay scene draws a picture with its HUD on
// top, and UI fills cover the part of their rectangle they should. Skipped
// where no GL 3.3 context (ES 3.0 for the cases ending in "_es") can be made.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sys/stat.h>

#include "ambience/CarRotate.h"
#include "ambience/CharacterRotation.h"
#include "ambience/DanceController.h"
#include "core/GameIdentity.h"
#include "frontend/MainMenuManager.h"
#include "frontend/Task_1.h"
#include "hud/UIManager.h"
#include "kit/FigureFactory.h"
#include "kit/Shapes.h"
#include "platform/desktop/InputSystem.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogTail.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/WorldLook.h"
#include "platform/physics/FollowCamera.h"
#include "platform/render/GpuObjects.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiServer.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MissionMenuScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/MemoryFileSource.h"
#include "support/TempFolder.h"

// Under LeakSanitizer: the GL driver and the X/EGL client libraries keep
// allocations until the process ends; they are theirs, not the game's. (The
// window stays open to the end, so the driver is still loaded when the leak
// check names the libraries.)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
         "leak:libdrm\nleak:libX11\nleak:libxcb\nleak:libglapi\nleak:libdbus\nleak:libSDL2\n";
}

namespace curbside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Picture {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgb;
  glm::ivec3 At(int x, int y) const {  // y from the bottom, like screen points
    const auto i = (static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x) +
                    static_cast<std::size_t>(x)) *
                   3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// One hidden window for the whole test program, open until the process ends
// (see above); null when no GL context can be made.
// CURBSIDE_TEST_GL=es runs the suite on an OpenGL ES 3.0 context (CTest
// runs it on both: the cases ending in "_es").
cs::GlApi TestApi() {
  const char* api = std::getenv("CURBSIDE_TEST_GL");
  return api && std::string(api) == "es" ? cs::GlApi::Es : cs::GlApi::Desktop;
}

cs::Window* SharedWindow(std::string& why) {
  static std::string error;
  static cs::Window* window = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return cs::Window::Open(cs::WindowConfig{.hidden = true, .vsync = false, .api = TestApi()},
                            &error)
        .release();
  }();
  why = error;
  return window;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_.SetEcho(false);
    std::string why;
    window_ = SharedWindow(why);
    if (!window_) GTEST_SKIP() << "no GL context on this machine: " << why;
    engine_ =
        std::make_unique<cs::Engine>(cs::EngineConfig{.headless = true,
                                                      .seed = 7,
                                                      .identity = GameIdentity::Get(),
                                                      .webBase = curbside::testing::kNoWebOrigin});
    engine_->logTail().SetEcho(false);
    cs::UiServer::Of(*engine_).SetScreenSize(glm::vec2(window_->drawableSize()));
    renderer_ = &cs::Renderer::Install(*engine_, *window_);
    ASSERT_TRUE(renderer_->ok());
  }
  void TearDown() override {
    // GL objects go while the context lives.
    // The stores of the tests go with their bodies: nothing writes to them
    // after.
    if (engine_) prefs().Install(nullptr);
    engine_.reset();
  }
  cs::PlayerPrefs& prefs() { return cs::PlayerPrefs::Of(*engine_); }

  Picture Capture() {
    renderer_->DrawFrame(*engine_);
    Picture p;
    p.rgb = renderer_->ReadPixels(p.size);
    if (const char* dir = std::getenv("CURBSIDE_RENDER_DUMP")) {
      // Parameterised names hold '/', which would name a folder.
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '_');
      cs::Screenshot::WritePng(std::string(dir) + "/" + name + std::to_string(++shots_) + ".png",
                               p.size, p.rgb);
    }
    return p;
  }

  cs::LogTail quiet_;  // what the window and the renderer log, quietly
  cs::Window* window_ = nullptr;
  std::unique_ptr<cs::Engine> engine_;
  cs::Renderer* renderer_ = nullptr;
  int shots_ = 0;
};

// Mean absolute difference of two pictures over a screen rectangle, 0..255.
double Difference(const Picture& a, const Picture& b, const cs::Rect& r) {
  double sum = 0.0;
  int n = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max().y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x) {
      const glm::ivec3 d = glm::abs(a.At(x, y) - b.At(x, y));
      sum += (d.x + d.y + d.z) / 3.0;
      ++n;
    }
  return n ? sum / n : 0.0;
}

TEST_F(RenderTest, LevelOneAtFrame300ShowsTheWorldWithTheClockOnTop) {
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt("CarRecommended", 1);
  prefs().SetInt("SelectedLevel", 1);
  SceneRegistry::RegisterAll(*engine_);
  engine_->sceneManager().LoadScene(GamePlayScene::kName);
  engine_->Step(0.0);
  ASSERT_TRUE(engine_->sceneManager().lastBuildError().empty());
  while (engine_->time().frameCount() < 300) engine_->Step(kFrame);

  const Picture frame = Capture();
  ASSERT_EQ(frame.size, glm::ivec2(1280, 720));
  // Not blank: the picture holds many colours, not one fill.
  std::vector<bool> seen(1u << 15, false);
  int colours = 0;
  for (int y = 0; y < frame.size.y; y += 3)
    for (int x = 0; x < frame.size.x; x += 3) {
      const glm::ivec3 c = frame.At(x, y) / 8;
      const auto key = static_cast<std::size_t>((c.r << 10) | (c.g << 5) | c.b);
      if (!seen[key]) ++colours;
      seen[key] = true;
    }
  EXPECT_GT(colours, 200);

  auto* ui = engine_->FindObjectOfType<UIManager>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->raceTimerText);
  EXPECT_FALSE(ui->raceTimerText->text.empty());
  const cs::Rect clock = ui->raceTimerText->GetComponent<cs::RectTransform>()->screenRect();
  ASSERT_GT(clock.size.x, 10.0f);
  // The same view without the HUD is the background behind the clock.
  ui->gameObject().SetActive(false);
  const Picture background = Capture();
  EXPECT_GT(Difference(frame, background, clock), 20.0);
  EXPECT_EQ(Difference(frame, background, cs::Rect{{500, 250}, {280, 120}}), 0.0)
      << "the middle of the view is not covered by the HUD";
}

// Every GL object belongs to something that frees it: a scene's texts and
// pictures go with the scene, so loading "GamePlay" again and again holds the
// same number of objects, and the renderer's end frees the rest.
TEST_F(RenderTest, GpuObjectsStayFlatAcrossSceneLoadsAndGoWithTheRenderer) {
  engine_.reset();
  const int before = cs::GpuObjects::Live();
  engine_ =
      std::make_unique<cs::Engine>(cs::EngineConfig{.headless = true,
                                                    .seed = 7,
                                                    .identity = GameIdentity::Get(),
                                                    .webBase = curbside::testing::kNoWebOrigin});
  engine_->logTail().SetEcho(false);
  renderer_ = &cs::Renderer::Install(*engine_, *window_);
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt("CarRecommended", 1);
  prefs().SetInt("SelectedLevel", 1);
  RunOptions::Of(*engine_).autoplay = RunOptions::Autoplay::Drive;
  SceneRegistry::RegisterAll(*engine_);
  std::vector<int> live;
  for (int load = 0; load < 3; ++load) {
    engine_->sceneManager().LoadScene(GamePlayScene::kName);
    // Past the time a text no longer drawn keeps its texture (3 s).
    for (int i = 0; i < 200; ++i) engine_->Step(kFrame);
    live.push_back(cs::GpuObjects::Live());
  }
  EXPECT_GT(live[0], before);
  EXPECT_EQ(live[1], live[0]);
  EXPECT_EQ(live[2], live[0]);
  engine_.reset();
  EXPECT_EQ(cs::GpuObjects::Live(), before);
}

// The sun to the right (towards +X and up), no fog, and a wide grey floor
// whose top is at y = 0 that casts nothing.
void AddSunAndFloor(cs::Engine& engine) {
  auto* look = engine.CreateGameObject("Look")->AddComponent<cs::WorldLook>();
  look->sunDirection = {1.0f, 1.0f, 0.0f};
  look->fogDensity = 0.0f;
  cs::GameObject* floor = engine.CreateGameObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  auto* floorLook = floor->AddComponent<cs::MeshRenderer>();
  floorLook->SetSize({200, 1, 200});
  floorLook->SetMaterial({"Floor", {0.6f, 0.6f, 0.6f, 1}, 0.0f, false});
  floorLook->SetCastShadow(false);
}

// A camera at `at` looking at `target`, then the scene's first step.
void AddCameraAndStart(cs::Engine& engine, glm::vec3 at, glm::vec3 target) {
  cs::GameObject* eye = engine.CreateGameObject("Camera");
  eye->AddComponent<cs::FollowCamera>();
  eye->transform().SetPosition(at);
  eye->transform().LookAt(target);
  engine.Step(0.0);
}

// A post on a wide floor, the sun to its right (towards +X and up), seen
// from above and behind: its shadow falls along -X on the floor.
struct ShadowCase {
  const char* name;
  Shape shape;
  bool castShadow;
  bool darkens;
};

class ShadowTest : public RenderTest, public ::testing::WithParamInterface<ShadowCase> {
 protected:
  void Build(const ShadowCase& c) {
    AddSunAndFloor(*engine_);
    cs::GameObject* post = engine_->CreateGameObject("Post");
    post->transform().SetPosition({0, 3, 0});
    auto* postLook = post->AddComponent<cs::MeshRenderer>();
    Shapes::Set(*postLook, c.shape, {2, 6, 2});
    postLook->SetMaterial({"Post", {0.8f, 0.3f, 0.2f, 1}, 0.0f, false});
    postLook->SetCastShadow(c.castShadow);
    AddCameraAndStart(*engine_, {0, 25, -20}, {0, 0, 8});
  }
};

TEST_P(ShadowTest, OnlyACasterDarkensTheFloorBesideIt) {
  const ShadowCase& c = GetParam();
  Build(c);
  renderer_->shadows = false;
  const Picture off = Capture();
  renderer_->shadows = true;
  const Picture on = Capture();
  // Pixels darker with the sun's shadows than without; nothing gets lighter.
  int darker = 0, lighter = 0;
  for (int y = 0; y < on.size.y; y += 2)
    for (int x = 0; x < on.size.x; x += 2) {
      const glm::ivec3 d = off.At(x, y) - on.At(x, y);
      if (d.x + d.y + d.z > 30) ++darker;
      if (d.x + d.y + d.z < -3) ++lighter;
    }
  if (c.darkens)
    EXPECT_GT(darker, 200) << c.name;
  else
    EXPECT_EQ(darker, 0) << c.name;
  EXPECT_EQ(lighter, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shadows, ShadowTest,
    ::testing::Values(ShadowCase{"ABoxCasts", Shape::Box, true, true},
                      ShadowCase{"ATreeCasts", Shape::Tree, true, true},
                      ShadowCase{"ABoxThatCastsNothing", Shape::Box, false, false},
                      ShadowCase{"AFlatMarkCastsNothing", Shape::Plane, true, false}),
    [](const ::testing::TestParamInfo<ShadowCase>& i) { return std::string(i.param.name); });

// A dancing figure moves every frame: its shadow is laid on the ground it
// stands on, so the map is not drawn again while only the figure moves, and
// the shadow still darkens the floor beside it.
TEST_F(RenderTest, AMovingFigureCastsWithoutRedrawingTheShadowMap) {
  AddSunAndFloor(*engine_);
  curbside::FigureLook tall = curbside::FigureFactory::Look(2);
  tall.height = 4.0f;  // big enough to count its shadow's pixels
  cs::GameObject* figure = curbside::FigureFactory::Build(engine_->activeScene(), "Dancer", tall);
  AddCameraAndStart(*engine_, {0, 25, -20}, {0, 0, 8});

  renderer_->shadows = false;
  const Picture off = Capture();
  renderer_->shadows = true;
  Capture();
  EXPECT_EQ(renderer_->lastFrame().shadowDrawings, 1);
  // The arms swing up: only the figure moved.
  cs::Transform* torso = figure->transform().Find("Hips/Torso");
  ASSERT_NE(torso, nullptr);
  for (const char* arm : {"ArmL", "ArmR"}) torso->Find(arm)->SetLocalEulerAngles({0, 0, 150});
  const Picture on = Capture();
  EXPECT_EQ(renderer_->lastFrame().shadowDrawings, 0);
  int darker = 0;
  for (int y = 0; y < on.size.y; y += 2)
    for (int x = 0; x < on.size.x; x += 2) {
      const glm::ivec3 d = off.At(x, y) - on.At(x, y);
      if (d.x + d.y + d.z > 30) ++darker;
    }
  EXPECT_GT(darker, 200);
}

// A shape put on a figure after it was drawn moves with the figure from
// then on: the renderer learns its group from the server (looked for once,
// when it changed parents), so carrying it about lays its shadow with the
// figure's and leaves the shadow map as it is.
TEST_F(RenderTest, AShapePutOnAFigureCastsWithItWithoutRedrawingTheShadowMap) {
  AddSunAndFloor(*engine_);
  cs::GameObject* figure =
      FigureFactory::Build(engine_->activeScene(), "Dancer", FigureFactory::Look(1));
  cs::GameObject* sign = engine_->CreateGameObject("Sign");
  sign->transform().SetPosition({3, 2.5f, 0});
  sign->AddComponent<cs::MeshRenderer>()->SetSize({1, 5, 1});
  AddCameraAndStart(*engine_, {0, 25, -20}, {0, 0, 8});  // a first frame: the map with the sign

  sign->transform().SetParent(&figure->transform(), true);
  Capture();
  EXPECT_EQ(renderer_->lastFrame().groupsFound, 1);
  EXPECT_EQ(renderer_->lastFrame().shadowDrawings, 1) << "the sign left the map";

  figure->transform().SetPosition({-2, 0, 0});
  const Picture on = Capture();
  EXPECT_EQ(renderer_->lastFrame().shadowDrawings, 0);
  EXPECT_EQ(renderer_->lastFrame().groupsFound, 0);
  EXPECT_GE(renderer_->lastFrame().posesRead, 2);
  renderer_->shadows = false;
  const Picture off = Capture();
  int darker = 0;
  for (int y = 0; y < on.size.y; y += 2)
    for (int x = 0; x < on.size.x; x += 2) {
      const glm::ivec3 d = off.At(x, y) - on.At(x, y);
      if (d.x + d.y + d.z > 30) ++darker;
    }
  EXPECT_GT(darker, 200) << "the sign's shadow goes with it";
}

// Shapes that no caster's shadow can reach are drawn without reading the
// map, those it reaches read it: the post's shadow falls away from the sun
// (-X) onto one tile and never onto the tile on its sunny side.
TEST_F(RenderTest, OnlyShapesACasterCanShadeReadTheShadowMap) {
  auto* look = engine_->CreateGameObject("Look")->AddComponent<cs::WorldLook>();
  look->sunDirection = {1.0f, 1.0f, 0.0f};
  look->fogDensity = 0.0f;
  auto tile = [&](const char* name, float x) {
    cs::GameObject* go = engine_->CreateGameObject(name);
    go->transform().SetPosition({x, -0.1f, 4});
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetSize({8, 0.2f, 8});
    r->SetMaterial({name, {0.6f, 0.6f, 0.6f, 1}, 0.0f, false});
    r->SetCastShadow(false);  // a tile lying on the ground: its builder's choice
  };
  tile("Shaded", -7.0f);
  tile("Sunny", 12.0f);
  cs::GameObject* post = engine_->CreateGameObject("Post");
  post->transform().SetPosition({0, 3, 4});
  post->AddComponent<cs::MeshRenderer>()->SetSize({1, 6, 1});
  AddCameraAndStart(*engine_, {0, 25, -20}, {0, 0, 4});

  renderer_->shadows = false;
  const Picture off = Capture();
  renderer_->shadows = true;
  const Picture on = Capture();
  // The post (its own faces) and the shaded tile read the map; the sunny
  // tile does not.
  EXPECT_EQ(renderer_->lastFrame().shadowLookups, 2);
  int darker = 0;
  for (int y = 0; y < on.size.y; y += 2)
    for (int x = 0; x < on.size.x; x += 2) {
      const glm::ivec3 d = off.At(x, y) - on.At(x, y);
      if (d.x + d.y + d.z > 30) ++darker;
    }
  EXPECT_GT(darker, 200);  // the shadow on the shaded tile
}

// A long slab that one post shades near one end is drawn in stretches, only
// the shaded ones reading the map: the slab is whole (no stretch lost, no
// seam open), the post's shadow lies on it, and nothing gets lighter; cut
// by clip distances or in the fragment stage alike.
TEST_F(RenderTest, ALongShapeShadedAtOneEndIsDrawnWholeInStretches) {
  auto* look = engine_->CreateGameObject("Look")->AddComponent<cs::WorldLook>();
  look->sunDirection = {1.0f, 1.0f, 0.3f};
  look->fogDensity = 0.0f;
  cs::GameObject* slab = engine_->CreateGameObject("Slab");
  slab->transform().SetPosition({0, 0.5f, 10});
  slab->transform().SetEulerAngles({0, 20, 0});
  auto* slabLook = slab->AddComponent<cs::MeshRenderer>();
  slabLook->SetSize({10, 1, 60});
  slabLook->SetMaterial({"Slab", {0.6f, 0.6f, 0.6f, 1}, 0.0f, false});
  slabLook->SetCastShadow(false);
  cs::GameObject* post = engine_->CreateGameObject("Post");
  post->transform().SetPosition({0, 5, -12});
  post->AddComponent<cs::MeshRenderer>()->SetSize({1.5f, 10, 1.5f});
  AddCameraAndStart(*engine_, {0, 45, -30}, {0, 0, 8});

  renderer_->shadows = false;
  const Picture off = Capture();
  const int whole = renderer_->lastFrame().drawCalls;
  renderer_->shadows = true;
  const Picture on = Capture();
  // The slab in more than one stretch, only some of them reading the map.
  EXPECT_GT(renderer_->lastFrame().drawCalls - renderer_->lastFrame().shadowCasters, whole);
  EXPECT_LE(renderer_->lastFrame().shadowLookups, 3);  // the post and a shaded stretch or two
  int darker = 0, lighter = 0;
  for (int y = 0; y < on.size.y; ++y)
    for (int x = 0; x < on.size.x; ++x) {
      const glm::ivec3 d = off.At(x, y) - on.At(x, y);
      if (d.x + d.y + d.z > 30) ++darker;
      if (d.x + d.y + d.z < -30) ++lighter;
    }
  EXPECT_GT(darker, 400);  // the post's shadow on the slab
  EXPECT_LE(lighter, 4);   // no stretch or seam missing (an edge pixel may differ)

  // Cut in the fragment stage instead (ES 3.0 without clip distances), the
  // stretches make the same picture.
  renderer_->clipDistances = false;
  const Picture cutInShader = Capture();
  int differing = 0;
  for (int y = 0; y < on.size.y; ++y)
    for (int x = 0; x < on.size.x; ++x) {
      const glm::ivec3 d = glm::abs(on.At(x, y) - cutInShader.At(x, y));
      if (d.x + d.y + d.z > 30) ++differing;
    }
  EXPECT_LE(differing, 4);
}

// A phone's app can come back from the background with its GL context made
// anew and every object of the old one gone; SDL then sends its device-reset
// event. Here the context is really replaced (the old one deleted) before the
// event is pushed: whatever the renderer did not make again would be missing
// from the picture. Everything is made again from what the engine holds, the
// picture is the same and no object is left over.
TEST_F(RenderTest, ALostContextHasEveryGpuObjectMadeAgainAndTheSamePictureDrawn) {
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt("CarRecommended", 1);
  prefs().SetInt("SelectedLevel", 1);
  SceneRegistry::RegisterAll(*engine_);
  cs::InputSystem::Install(*engine_, *window_);
  renderer_->renderScale = 0.75f;  // the scaled view's own target too
  engine_->sceneManager().LoadScene(GamePlayScene::kName);
  engine_->Step(0.0);
  ASSERT_TRUE(engine_->sceneManager().lastBuildError().empty());
  while (engine_->time().frameCount() < 200) engine_->Step(kFrame);  // the countdown shows
  engine_->Step(0.0);
  const Picture before = Capture();
  const int live = cs::GpuObjects::Live();
  ASSERT_EQ(renderer_->gpuRemakes(), 0);

  const cs::SdlLibrary& sdl = *cs::SdlLibrary::Load();  // loaded by the window
  SDL_Window* sdlWindow = sdl.GL_GetCurrentWindow();
  SDL_GLContext old = sdl.GL_GetCurrentContext();
  ASSERT_NE(sdlWindow, nullptr);
  SDL_GLContext fresh = sdl.GL_CreateContext(sdlWindow);  // current from now on
  ASSERT_NE(fresh, nullptr) << sdl.GetError();
  sdl.GL_DeleteContext(old);
  sdl.GL_MakeCurrent(sdlWindow, fresh);
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(sdl.PushEvent(&reset), 1);
  engine_->Step(0.0);  // the input layer hands the event to the window
  EXPECT_EQ(renderer_->lastFrame().shadowDrawings, 1) << "the new shadow map is drawn";

  const Picture after = Capture();
  EXPECT_EQ(window_->contextResets(), 1);
  EXPECT_EQ(renderer_->gpuRemakes(), 1);
  // Texts not drawn in this frame are not made again until they are.
  EXPECT_LE(cs::GpuObjects::Live(), live) << "the old objects were let go, the new counted";
  ASSERT_EQ(after.size, before.size);
  EXPECT_LT(Difference(before, after, cs::Rect{{0, 0}, glm::vec2(before.size)}), 0.05);
}

// The map and its program exist while shadows are on, and go when they are
// turned off (a slow machine's setting), as the renderer's other objects do.
TEST_F(RenderTest, TurningShadowsOffFreesTheShadowMap) {
  cs::GameObject* eye = engine_->CreateGameObject("Camera");
  eye->AddComponent<cs::FollowCamera>();
  engine_->Step(0.0);
  renderer_->shadows = true;
  renderer_->DrawFrame(*engine_);
  const int on = cs::GpuObjects::Live();
  renderer_->shadows = false;
  renderer_->DrawFrame(*engine_);
  // depth texture, sampler, frame buffer, program, the casters' instance buffer
  EXPECT_EQ(cs::GpuObjects::Live(), on - 5);
  renderer_->shadows = true;
  renderer_->DrawFrame(*engine_);
  EXPECT_EQ(cs::GpuObjects::Live(), on);
}

// A mesh the game builds from vertex data (a bend's road strip) goes to the
// GPU once however many renderers show it, is drawn where it stands, and
// its GPU copy goes once the last renderer holding its data has gone.
TEST_F(RenderTest, ABuiltMeshIsUploadedOnceAndFreedWithItsLastRenderer) {
  ASSERT_TRUE(renderer_->BuildAllLooks());  // programs are made on first use otherwise
  cs::GameObject* eye = engine_->CreateGameObject("Eye");
  eye->AddComponent<cs::FollowCamera>();
  eye->transform().SetPosition({0, 6, -12});
  eye->transform().SetEulerAngles({20, 0, 0});
  const Picture empty = Capture();  // the first view with a camera makes the shadow map
  const int before = cs::GpuObjects::Live();
  auto mesh = std::make_shared<cs::MeshData>();
  // A 10 m square facing up, with its own pattern frame.
  for (glm::vec2 c : {glm::vec2(-5, -5), glm::vec2(5, -5), glm::vec2(5, 5), glm::vec2(-5, 5)}) {
    mesh->vertices.push_back({{c.x, 0, c.y}, {0, 1, 0}, cs::MeshData::kMaterial});
    mesh->surface.push_back({{c.x, 0, c.y}, {0, 1, 0}});
  }
  mesh->indices = {0, 2, 1, 0, 3, 2};
  std::vector<cs::GameObject*> shown;
  for (float x : {-6.0f, 6.0f}) {
    cs::GameObject* go = engine_->CreateGameObject("Strip");
    go->transform().SetPosition({x, 0, 8});
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetMesh(mesh, cs::MeshKind::Built);
    r->SetSize({10, 0.5f, 1});
    r->SetMaterial(cs::Material{"Red", {0.9f, 0.1f, 0.1f, 1.0f}, 0.0f, true});
    r->SetCastShadow(false);  // a flat strip on the ground
    shown.push_back(go);
  }
  std::weak_ptr<cs::MeshData> held = mesh;
  mesh.reset();
  engine_->Step(kFrame);
  const Picture drawn = Capture();
  EXPECT_EQ(renderer_->lastFrame().objects, 2);
  EXPECT_EQ(cs::GpuObjects::Live(), before + 4) << "vertex array, vertices, indices, surface";
  EXPECT_GT(Difference(drawn, empty, cs::Rect{{0, 0}, {1280, 360}}), 1.0) << "on screen";
  engine_->Destroy(shown[0]);
  engine_->Step(kFrame);
  Capture();
  EXPECT_EQ(cs::GpuObjects::Live(), before + 4) << "still shown by the other";
  engine_->Destroy(shown[1]);
  engine_->Step(kFrame);
  EXPECT_TRUE(held.expired());
  Capture();
  EXPECT_EQ(cs::GpuObjects::Live(), before);
}

// Shapes that share a look and a mesh are drawn together: a field of 300
// posts costs the draw calls of one (in the view and in the shadow map),
// each post still where it stands; the frames' median is kept for a run's
// summary.
TEST_F(RenderTest, ManyShapesOfOneLookTakeTheDrawCallsOfOne) {
  AddCameraAndStart(*engine_, {0, 12, -30}, {0, 0, 20});
  auto addPost = [&](float x, float z) {
    cs::GameObject* go = engine_->CreateGameObject("Post");
    go->transform().SetPosition({x, 1, z});
    auto* r = go->AddComponent<cs::MeshRenderer>();
    r->SetSize({0.6f, 2, 0.6f});
    r->SetMaterial(cs::Material{"Post", {0.8f, 0.3f, 0.1f, 1.0f}, 0.2f, false});
    return go;
  };
  addPost(0, 0);
  engine_->Step(kFrame);
  Capture();
  const int one = renderer_->lastFrame().drawCalls;
  for (int i = 1; i < 300; ++i)
    addPost(static_cast<float>(i % 20) * 2.0f - 19.0f, static_cast<float>(i / 20) * 3.0f);
  engine_->Step(kFrame);
  Capture();
  EXPECT_EQ(renderer_->lastFrame().objects, 300);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, one);
  // Posts far apart on screen are all drawn: the left and right ends of the
  // front row show their colour.
  renderer_->shadows = false;
  const Picture unshadowed = Capture();
  int orange = 0;
  for (int x = 0; x < unshadowed.size.x; x += 2) {
    const glm::ivec3 c = unshadowed.At(x, unshadowed.size.y * 2 / 5);
    if (c.x > c.z + 60 && c.x > c.y + 40) ++orange;
  }
  EXPECT_GT(orange, 40);
  // Three frames: two of `one` calls, one without the shadow map.
  EXPECT_EQ(renderer_->MedianDrawCalls(), one);
}

TEST_F(RenderTest, EveryMaterialLookHasAWorkingProgram) {
  EXPECT_TRUE(renderer_->BuildAllLooks());
}

// The main menu's intro at 13 s: Camera3's shot holds the customer waving
// and the taxi (each changes the picture when hidden).
TEST_F(RenderTest, TheIntroAtThirteenSecondsShowsTheCustomerAndTheTaxi) {
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  SceneRegistry::RegisterAll(*engine_);
  engine_->sceneManager().LoadScene(MainMenuScene::kName);
  engine_->Step(0.0);
  ASSERT_TRUE(engine_->sceneManager().lastBuildError().empty());
  while (engine_->time().time() < 12.5) engine_->Step(0.1);  // long frames: fewer draws
  while (engine_->time().time() < 13.0) engine_->Step(kFrame);
  auto* intro = engine_->FindObjectOfType<Task_1>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->playing());
  const Picture shot = Capture();
  const cs::Rect all{{0, 0}, {1280, 720}};
  intro->customer->SetActive(false);
  const Picture noCustomer = Capture();
  intro->customer->SetActive(true);
  intro->Taxi1->SetActive(false);
  const Picture noTaxi = Capture();
  EXPECT_GT(Difference(shot, noCustomer, all), 0.2);
  EXPECT_GT(Difference(shot, noTaxi, all), 0.2);
}

// The car screen's car turns on its turntable: the middle of the view
// changes while the turntable turns and holds when it is stopped.
TEST_F(RenderTest, TheCarScreensCarTurnsOnItsTurntable) {
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt("VideoPlayCounter", 1);
  SceneRegistry::RegisterAll(*engine_);
  engine_->sceneManager().LoadScene(MainMenuScene::kName);
  engine_->Step(0.0);
  for (int i = 0; i < 3; ++i) engine_->Step(kFrame);
  ASSERT_TRUE(MainMenuManager::instance(*engine_));
  MainMenuManager::instance(*engine_)->NextFromLevelSelection(true);
  engine_->Find("ShowroomDancers")->SetActive(false);  // the dancers move too
  for (int i = 0; i < 10; ++i) engine_->Step(kFrame);
  const cs::Rect car{{480, 200}, {360, 260}};
  const Picture a = Capture();
  for (int i = 0; i < 120; ++i) engine_->Step(kFrame);
  const Picture b = Capture();
  EXPECT_GT(Difference(a, b, car), 2.0);
  engine_->FindObjectOfType<CarRotate>()->SetEnabled(false);
  engine_->FindObjectOfType<CharacterRotation>()->SetEnabled(false);
  const Picture c = Capture();
  for (int i = 0; i < 120; ++i) engine_->Step(kFrame);
  const Picture d = Capture();
  EXPECT_EQ(Difference(c, d, car), 0.0);
  // The white sticker shows on the car.
  engine_->Find("Sticker1")->GetComponent<cs::Button>()->Press();
  const Picture e = Capture();
  EXPECT_GT(Difference(d, e, car), 0.5);
}

// The mission menu's showroom: dancers behind the turntable, in view of the
// hub's camera (the picture changes when they are hidden).
TEST_F(RenderTest, TheMissionShowroomHasDancersBehindItsTurntable) {
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  SceneRegistry::RegisterAll(*engine_);
  engine_->sceneManager().LoadScene(MissionMenuScene::kName);
  engine_->Step(0.0);
  ASSERT_TRUE(engine_->sceneManager().lastBuildError().empty());
  for (int i = 0; i < 40; ++i) engine_->Step(0.05);
  for (cs::Canvas* c : engine_->FindObjectsOfType<cs::Canvas>())
    if (c->isRootCanvas()) c->gameObject().SetActive(false);  // the view alone
  cs::GameObject* dancers = engine_->Find("ShowroomDancers");
  ASSERT_NE(dancers, nullptr);
  EXPECT_EQ(dancers->GetComponentsInChildren<DanceController>().size(), 10u);
  const Picture with = Capture();
  dancers->SetActive(false);
  const Picture without = Capture();
  EXPECT_GT(Difference(with, without, cs::Rect{{0, 0}, {1280, 720}}), 0.5);
}

struct FillCase {
  const char* name;
  cs::Image::FillMethod method;
  int origin;
  float amount;
  glm::vec2 filledPoint;  // fractions of the rectangle
  glm::vec2 emptyPoint;
};

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, AFillCoversItsShareOfTheRectangle) {
  const FillCase& c = GetParam();
  cs::GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<cs::RectTransform>();
  canvas->AddComponent<cs::Canvas>();
  cs::GameObject* go = engine_->CreateGameObject("Gauge", &canvas->transform());
  auto* rt = go->AddComponent<cs::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->pivot = {0, 0};
  rt->SetAnchoredPosition({100, 100});
  rt->sizeDelta = {400, 400};
  auto* image = go->AddComponent<cs::Image>();
  image->color = {1, 0, 0, 1};
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->SetFillAmount(c.amount);
  engine_->Step(kFrame);
  const Picture p = Capture();
  auto at = [&](glm::vec2 f) {
    return p.At(100 + static_cast<int>(f.x * 400), 100 + static_cast<int>(f.y * 400));
  };
  EXPECT_GT(at(c.filledPoint).r, 200) << c.name;
  EXPECT_LT(at(c.filledPoint).g, 60) << c.name;
  EXPECT_LT(at(c.emptyPoint).r - at(c.emptyPoint).g, 60) << c.name << ": the sky shows there";
}

INSTANTIATE_TEST_SUITE_P(Fills, FillTest,
                         ::testing::Values(FillCase{"HorizontalFromLeft",
                                                    cs::Image::FillMethod::Horizontal,
                                                    0,
                                                    0.5f,
                                                    {0.25f, 0.5f},
                                                    {0.75f, 0.5f}},
                                           FillCase{"HorizontalFromRight",
                                                    cs::Image::FillMethod::Horizontal,
                                                    1,
                                                    0.5f,
                                                    {0.75f, 0.5f},
                                                    {0.25f, 0.5f}},
                                           FillCase{"VerticalFromBottom",
                                                    cs::Image::FillMethod::Vertical,
                                                    0,
                                                    0.3f,
                                                    {0.5f, 0.1f},
                                                    {0.5f, 0.6f}},
                                           FillCase{"RadialQuarterFromTopClockwise",
                                                    cs::Image::FillMethod::Radial360,
                                                    2,
                                                    0.25f,
                                                    {0.75f, 0.75f},
                                                    {0.25f, 0.75f}},
                                           FillCase{"NoFillDrawsTheWhole",
                                                    cs::Image::FillMethod::None,
                                                    0,
                                                    0.0f,
                                                    {0.9f, 0.9f},
                                                    {-0.2f, -0.2f}}),
                         [](const ::testing::TestParamInfo<FillCase>& i) {
                           return std::string(i.param.name);
                         });

// A sprite that only names a picture file: decoded once by the image module
// and uploaded once, however many images show it and however many frames
// are drawn; a name that finds no file draws a plain panel and says why,
// once.
TEST_F(RenderTest, APictureFileIsUploadedOnceHoweverManyImagesShowIt) {
  const testing::TempFolder folder("curbside-ui-picture");
  const std::string path = (folder / "picture.png").string();
  std::vector<std::uint8_t> blue;  // 8 x 8, RGB
  for (int i = 0; i < 64; ++i) blue.insert(blue.end(), {0, 0, 255});
  ASSERT_TRUE(cs::Screenshot::WritePng(path, {8, 8}, blue));
  engine_->logTail().Clear();
  cs::GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<cs::RectTransform>();
  canvas->AddComponent<cs::Canvas>();
  auto picture = [&](const std::string& name, glm::vec2 at) {
    cs::GameObject* go = engine_->CreateGameObject("Picture", &canvas->transform());
    auto* rt = go->AddComponent<cs::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->SetAnchoredPosition(at);
    rt->sizeDelta = {100, 100};
    go->AddComponent<cs::Image>()->sprite.name = name;
  };
  picture(path, {100, 100});
  picture("no_such_picture", {300, 100});
  engine_->Step(kFrame);
  Capture();
  const int live = cs::GpuObjects::Live();
  picture(path, {500, 100});
  engine_->Step(kFrame);
  const Picture p = Capture();
  Capture();
  EXPECT_EQ(cs::GpuObjects::Live(), live) << "the second image and the later frames upload nothing";
  for (const int x : {150, 550}) {
    EXPECT_GT(p.At(x, 150).z, 200) << x;
    EXPECT_LT(p.At(x, 150).x, 40) << x;
  }
  const glm::ivec3 plain = p.At(350, 150);
  EXPECT_GT(glm::min(plain.x, glm::min(plain.y, plain.z)), 200) << "a plain panel of its colour";
  std::size_t told = 0;
  for (const std::string& line : engine_->logTail().lines())
    if (line.find("UI picture 'no_such_picture' not shown") != std::string::npos) ++told;
  EXPECT_EQ(told, 1u);
  std::filesystem::remove(path);
}

// Text and pictures come through the engine's file source: from one with no
// folder on disk behind it (as a phone's packed assets), a label is drawn in
// the shipped font and a named picture shows.
TEST_F(RenderTest, FontsAndPicturesAreReadThroughTheEnginesFileSource) {
  renderer_ = nullptr;
  engine_.reset();
  engine_ =
      std::make_unique<cs::Engine>(cs::EngineConfig{.headless = true,
                                                    .seed = 7,
                                                    .identity = GameIdentity::Get(),
                                                    .webBase = curbside::testing::kNoWebOrigin});
  engine_->logTail().SetEcho(false);
  auto packed = std::make_shared<testing::MemoryFileSource>();
  packed->AddTree(GameIdentity::DataPath() + "/fonts", "/packed/fonts");
  std::vector<std::uint8_t> blue;  // 8 x 8, RGB
  for (int i = 0; i < 64; ++i) blue.insert(blue.end(), {0, 0, 255});
  const testing::TempFolder folder("curbside-packed-picture");
  const std::string file = (folder / "badge.png").string();
  ASSERT_TRUE(cs::Screenshot::WritePng(file, {8, 8}, blue));
  packed->AddTree(folder.path(), "/packed/pictures");
  engine_->application().SetFiles(packed);
  cs::UiServer::Of(*engine_).SetScreenSize(glm::vec2(window_->drawableSize()));
  renderer_ = &cs::Renderer::Install(*engine_, *window_, "/packed");

  cs::GameObject* canvas = engine_->CreateGameObject("Canvas");
  canvas->AddComponent<cs::RectTransform>();
  canvas->AddComponent<cs::Canvas>();
  auto place = [&](const char* name, glm::vec2 at) {
    cs::GameObject* go = engine_->CreateGameObject(name, &canvas->transform());
    auto* rt = go->AddComponent<cs::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->SetAnchoredPosition(at);
    rt->sizeDelta = {200, 100};
    return go;
  };
  auto* label = place("Label", {100, 100})->AddComponent<cs::Text>();
  label->text = "WWWW";
  label->fontSize = 80;
  label->color = {1, 1, 1, 1};
  place("Badge", {400, 100})->AddComponent<cs::Image>()->sprite.name = "badge";
  engine_->Step(kFrame);
  const Picture p = Capture();

  int lit = 0;
  for (int y = 100; y < 200; y += 2)
    for (int x = 100; x < 300; x += 2) lit += p.At(x, y).x > 200 && p.At(x, y).z > 200;
  EXPECT_GT(lit, 200) << "the label's letters are drawn";
  EXPECT_GT(p.At(500, 150).z, 200);
  EXPECT_LT(p.At(500, 150).x, 40) << "the picture shows";
  const std::set<std::string> opened = packed->opened();
  EXPECT_TRUE(opened.count("/packed/fonts/DejaVuSans.ttf"));
  EXPECT_TRUE(opened.count("/packed/pictures/badge.png"));
  EXPECT_FALSE(engine_->logTail().Contains("no font"));
}

// The views a player sees first: each draws a full picture (many colours,
// not one fill). With CURBSIDE_RENDER_DUMP set, the pictures are written
// there, to compare looks before and after a renderer change.
struct ViewCase {
  const char* name;
  const char* scene;
  int level;  // 0: none stored
  int mode;   // 1 levels, 2 endless
  int frames;
};

class ViewTest : public RenderTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewTest, TheViewDrawsAFullPicture) {
  const ViewCase& c = GetParam();
  auto store = cs::PrefStore::OpenInMemory();
  prefs().Install(store.get());
  prefs().SetInt("CarRecommended", 1);
  if (c.level > 0) prefs().SetInt("SelectedLevel", c.level);
  prefs().SetInt("Mode", c.mode);
  RunOptions::Of(*engine_).autoplay = RunOptions::Autoplay::Drive;
  SceneRegistry::RegisterAll(*engine_);
  engine_->sceneManager().LoadScene(c.scene);
  engine_->Step(0.0);
  ASSERT_TRUE(engine_->sceneManager().lastBuildError().empty());
  while (engine_->time().frameCount() < c.frames) engine_->Step(kFrame);
  const Picture frame = Capture();
  std::vector<bool> seen(1u << 15, false);
  int colours = 0;
  for (int y = 0; y < frame.size.y; y += 3)
    for (int x = 0; x < frame.size.x; x += 3) {
      const glm::ivec3 k = frame.At(x, y) / 8;
      const auto key = static_cast<std::size_t>((k.r << 10) | (k.g << 5) | k.b);
      if (!seen[key]) ++colours;
      seen[key] = true;
    }
  EXPECT_GT(colours, 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTest,
                         ::testing::Values(ViewCase{"LevelOne", "GamePlay", 1, 1, 300},
                                           ViewCase{"LevelFive", "GamePlay", 5, 1, 400},
                                           ViewCase{"Endless", "GamePlay", 0, 2, 400},
                                           ViewCase{"MainMenu", "MainMenu", 0, 1, 120}),
                         [](const ::testing::TestParamInfo<ViewCase>& i) {
                           return std::string(i.param.name);
                         });

// A fresh folder under the system's temporary one; empty when none can be made.
std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The compiled programs kept on disk: a second renderer on the same folder
// loads every program the first one kept and draws the same picture; a file
// that does not check out is compiled again and replaced, and a folder that
// cannot be written leaves the renderer drawing as without a cache.
class ProgramCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    root_ = MakeTempFolder("curbside-programs");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override {
    RenderTest::TearDown();
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

  struct Run {
    cs::ProgramCache::Counts counts;
    Picture picture;
  };
  // Level 1's first second drawn by a fresh renderer keeping its programs in
  // `folder`.
  Run DrawLevelOne(const std::filesystem::path& folder) {
    engine_.reset();
    engine_ =
        std::make_unique<cs::Engine>(cs::EngineConfig{.headless = true,
                                                      .seed = 7,
                                                      .identity = GameIdentity::Get(),
                                                      .webBase = curbside::testing::kNoWebOrigin});
    engine_->logTail().SetEcho(false);
    renderer_ = &cs::Renderer::Install(*engine_, *window_, "", folder);
    EXPECT_TRUE(renderer_->ok());
    store_ = cs::PrefStore::OpenInMemory();
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    prefs().SetInt("SelectedLevel", 1);
    SceneRegistry::RegisterAll(*engine_);
    engine_->sceneManager().LoadScene(GamePlayScene::kName);
    engine_->Step(0.0);
    while (engine_->time().frameCount() < 60) engine_->Step(kFrame);
    Run run;
    run.picture = Capture();
    if (renderer_->programCache()) run.counts = renderer_->programCache()->counts();
    return run;
  }
  std::vector<std::filesystem::path> KeptFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "programs"))
      files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  std::filesystem::path root_;
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(ProgramCacheTest, ASecondRendererLoadsEveryKeptProgramAndDrawsTheSamePicture) {
  const Run first = DrawLevelOne(root_ / "programs");
  ASSERT_GT(first.counts.stored, 5);
  EXPECT_EQ(first.counts.loaded, 0);
  EXPECT_EQ(static_cast<int>(KeptFiles().size()), first.counts.stored);

  const Run second = DrawLevelOne(root_ / "programs");
  EXPECT_EQ(second.counts.loaded, first.counts.stored);
  EXPECT_EQ(second.counts.stored, 0);
  EXPECT_EQ(second.counts.rejected, 0);
  ASSERT_EQ(second.picture.size, first.picture.size);
  EXPECT_TRUE(second.picture.rgb == first.picture.rgb);

  // Without a cache the picture is the same too.
  const Run uncached = DrawLevelOne({});
  EXPECT_TRUE(uncached.picture.rgb == first.picture.rgb);
}

struct Damage {
  const char* name;
  // Spoils `file`; `other` is another program's file.
  void (*apply)(const std::filesystem::path& file, const std::filesystem::path& other);
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class ProgramDamageTest : public ProgramCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ProgramDamageTest, ASpoiledFileIsCompiledAgainAndReplaced) {
  const Run first = DrawLevelOne(root_ / "programs");
  const std::vector<std::filesystem::path> files = KeptFiles();
  ASSERT_GT(files.size(), 1u);
  // Copies first, so "another program's file" is whole when copied.
  std::vector<std::string> bytes;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::filesystem::path spare = root_ / "spare";
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ofstream(spare, std::ios::binary | std::ios::trunc) << bytes[(i + 1) % files.size()];
    GetParam().apply(files[i], spare);
  }
  const Run second = DrawLevelOne(root_ / "programs");
  EXPECT_EQ(second.counts.rejected, static_cast<int>(files.size()));
  EXPECT_EQ(second.counts.loaded, 0);
  EXPECT_EQ(second.counts.stored, static_cast<int>(files.size()));
  EXPECT_TRUE(engine_->logTail().Contains("compiling it again"));
  EXPECT_TRUE(second.picture.rgb == first.picture.rgb);

  const Run third = DrawLevelOne(root_ / "programs");
  EXPECT_EQ(third.counts.loaded, static_cast<int>(files.size()));
  EXPECT_EQ(third.counts.rejected, 0);
}

void Resize(const std::filesystem::path& file, std::uintmax_t size) {
  std::filesystem::resize_file(file, size);
}
void Overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& with) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f << with;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, ProgramDamageTest,
    ::testing::Values(Damage{"Empty", [](const auto& f, const auto&) { Resize(f, 0); }},
                      Damage{"CutInTheHeader", [](const auto& f, const auto&) { Resize(f, 16); }},
                      Damage{"CutInTheBinary",
                             [](const auto& f, const auto&) {
                               Resize(f, std::filesystem::file_size(f) - 1);
                             }},
                      Damage{"AFlippedByteInTheBinary",
                             [](const auto& f, const auto&) { Overwrite(f, 40, "\x5a\xa5"); }},
                      Damage{"NotOurs",
                             [](const auto& f, const auto&) {
                               Overwrite(f, 0,
                                         "\x7f"
                                         "ELF");
                             }},
                      Damage{"AnotherProgramsFile",
                             [](const auto& f, const auto& other) {
                               std::filesystem::copy_file(
                                   other, f, std::filesystem::copy_options::overwrite_existing);
                             }},
                      // Read, a FIFO would hang the start; a link would read another file.
                      Damage{"AFifo",
                             [](const auto& f, const auto&) {
                               std::filesystem::remove(f);
                               ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
                             }},
                      Damage{"ALinkToAGoodFile",
                             [](const auto& f, const auto&) {
                               const auto good = f.string() + ".good";
                               std::filesystem::rename(f, good);
                               std::filesystem::create_symlink(good, f);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST_F(ProgramCacheTest, AWriteNeverGoesThroughALinkPlantedAtATemporaryName) {
  const Run first = DrawLevelOne(root_ / "programs");
  const std::vector<std::filesystem::path> files = KeptFiles();
  ASSERT_GT(files.size(), 1u);
  // Links at every name a writer could guess, to a file that must stay as it is.
  const std::filesystem::path victim = root_ / "victim";
  std::ofstream(victim) << "keep me";
  for (const auto& f : files) {
    std::filesystem::remove(f);
    for (const std::string& suffix :
         {std::string(".tmp"), ".tmp" + std::to_string(getpid()), std::string(".tmp-0")})
      std::filesystem::create_symlink(victim, f.string() + suffix);
  }
  const Run second = DrawLevelOne(root_ / "programs");
  EXPECT_EQ(second.counts.stored, static_cast<int>(files.size()));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  for (const auto& f : files)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(f))) << f;
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenLeavesTheProgramsCompiledEachTime) {
  const Run uncached = DrawLevelOne({});
  std::ofstream(root_ / "a-file") << "not a folder";
  const Run run = DrawLevelOne(root_ / "a-file" / "programs");
  EXPECT_EQ(run.counts.stored, 0);
  EXPECT_EQ(run.counts.loaded, 0);
  EXPECT_TRUE(engine_->logTail().Contains("cannot keep compiled programs"));
  EXPECT_TRUE(run.picture.rgb == uncached.picture.rgb);
}

TEST(ProgramCacheFolderTest, AFolderOverItsLimitKeepsTheMostRecentlyUsedHalfOfItsOwnFiles) {
  const std::filesystem::path folder = MakeTempFolder("curbside-prune");
  ASSERT_FALSE(folder.empty());
  const auto now = std::filesystem::file_time_type::clock::now();
  // A file of the cache's own: its name pattern and a whole header of its tag and version.
  const std::string header = std::string("CSPB\x01\0\0\0", 8) + std::string(24, '\0');
  auto make = [&](const std::string& name, int hoursAgo, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    std::filesystem::last_write_time(folder / name, now - std::chrono::hours(hoursAgo));
  };
  auto own = [](int i) { return fmt::format("{:016x}.bin", 0xab00 + i); };
  for (int i = 0; i < 10; ++i) make(own(i), 100 + i, header);
  for (int i = 10; i < 14; ++i) make(own(i), i - 10, header);
  // Not the cache's, however old or however named: left alone and not counted.
  make("notes.txt", 1000, header);
  for (int i = 0; i < 20; ++i) make("photo" + std::to_string(i) + ".bin", 1000, header);
  make(own(99), 1000, "not a kept program");
  ASSERT_EQ(mkfifo((folder / own(98)).c_str(), 0600), 0);  // opened, it would hang the prune
  EXPECT_EQ(cs::ProgramCache::Prune(folder, 14), 0);       // at the limit: nothing goes
  make(own(14), 0, header);
  EXPECT_EQ(cs::ProgramCache::Prune(folder, 14), 8);
  int ownLeft = 0, othersLeft = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    const bool isOwn = name.size() == 20 && name.rfind("000000000000ab", 0) == 0;
    (isOwn && name != own(99) && name != own(98) ? ownLeft : othersLeft) += 1;
  }
  EXPECT_EQ(ownLeft, 7);
  EXPECT_EQ(othersLeft, 23);
  for (int i : {0, 1, 10, 11, 12, 13, 14})
    EXPECT_TRUE(std::filesystem::exists(folder / own(i))) << "the newest and the two next oldest";
  std::filesystem::remove_all(folder);
}

TEST(ProgramCacheFolderTest, TheCacheFolderFollowsTheXdgCacheRules) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"curbside", "/x/cache", "/home/p", "/x/cache/curbside/programs"},
      {"curbside", "relative", "/home/p", "/home/p/.cache/curbside/programs"},
      {"curbside", "", "/home/p", "/home/p/.cache/curbside/programs"},
      {"curbside", "", "", ""},
      {"curbside", "", "relative", ""},
      {"other", "/x/cache", "/home/p", "/x/cache/other/programs"},
      {"", "/x/cache", "/home/p", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cs::ProgramCache::DefaultFolderFor(c.name, c.xdg, c.home),
              std::filesystem::path(c.folder))
        << c.name << ": " << c.xdg << " / " << c.home;
}

}  // namespace
}  // namespace curbside
