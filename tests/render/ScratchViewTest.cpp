/*
 * Renders one frame of a chosen level to a PNG, and prints the car body triangles whose winding
 * disagrees with their normals. Neither test asserts anything, so the output is for a person to
 * judge. The first takes its level, view and length of play from environment variables and skips
 * unless LVL is set; the second needs no engine.
 */
#include <cstdlib>
#include <memory>
#include <gtest/gtest.h>
#include "gameplay/GameManager.h"
#include "platform/Engine.h"
#include "platform/FollowCamera.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/PrefStore.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/Window.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
namespace curbside {
TEST(ScratchView, Dump) {
  const char* lvl = std::getenv("LVL"); if (!lvl) GTEST_SKIP();
  cs::Log::SetEcho(false);
  // SDL reads this when its video subsystem starts, so it has to be set before the window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = cs::Window::Open(cs::WindowConfig{.hidden = true, .vsync = false});
  auto engine = std::make_unique<cs::Engine>(cs::EngineConfig{.headless = true, .seed = 7});
  auto& r = cs::Renderer::Install(*engine, *window);
  auto store = cs::PrefStore::OpenInMemory();
  cs::PlayerPrefs::Install(store.get());
  cs::PlayerPrefs::SetInt("CarRecommended", 1);
  cs::PlayerPrefs::SetInt("SelectedLevel", std::atoi(lvl));
  if (std::getenv("CAR")) cs::PlayerPrefs::SetInt("SelectedVehicle_", std::atoi(std::getenv("CAR")));
  RunOptions::Current().autoplay = RunOptions::Autoplay::Drive;
  SceneRegistry::RegisterAll(*engine);
  engine->sceneManager().LoadScene(GamePlayScene::kName);
  engine->Step(0.0);
  // The default of 300 steps at 1/60 s gives five seconds of play.
  int frames = std::getenv("FRAMES") ? std::atoi(std::getenv("FRAMES")) : 300;
  for (int i = 0; i < frames; ++i) engine->Step(1.0 / 60.0);
  auto* cam = engine->FindObjectOfType<cs::FollowCamera>();
  cs::GameObject* car = GameManager::instance->Car();
  glm::vec3 p = car->transform().position();
  float yaw = std::getenv("YAW") ? std::atof(std::getenv("YAW")) : 90.0f;
  float dist = std::getenv("DIST") ? std::atof(std::getenv("DIST")) : 6.0f;
  glm::quat q = car->transform().rotation() * cs::Transform::QuatFromEuler({0, yaw, 0});
  glm::vec3 eye = p - q * glm::vec3(0, 0, dist) + glm::vec3(0, 1.5f, 0);
  // Placed after the last Step, so no frame update runs between aiming the camera and drawing.
  cam->transform().SetPosition(eye);
  cam->transform().LookAt(p);
  r.DrawFrame(*engine);
  glm::ivec2 size; auto px = r.ReadPixels(size);
  cs::Screenshot::WritePng("/tmp/dump/view.png", size, px);
  // Left to scope exit, the store would be destroyed before the engine, as locals die in reverse
  // order.
  engine.reset(); window.reset(); cs::PlayerPrefs::Install(nullptr);
}
}
#include "platform/MeshFactory.h"
namespace curbside {
TEST(ScratchView, Winding) {
  cs::CarBodyLayout l; l.size = {1.75f, 1.3f, 3.9f}; l.frontAxle = 1.15f; l.rearAxle = -1.15f; l.wheelTop = 0.25f;
  auto m = cs::MeshFactory::CarBody(l);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    auto& a = m.vertices[m.indices[t]]; auto& b = m.vertices[m.indices[t+1]]; auto& c = m.vertices[m.indices[t+2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // A negative dot product means the triangle faces away from its first vertex's normal; a
    // zero-area triangle gives 0 and is not listed.
    if (glm::dot(n, a.normal) < 0) printf("tri %zu reversed: pos %.2f %.2f %.2f normal %.2f %.2f %.2f\n", t/3, a.position.x, a.position.y, a.position.z, a.normal.x, a.normal.y, a.normal.z);
  }
}
}
