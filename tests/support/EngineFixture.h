#pragma once
// A headless engine stepped by hand at 60 frames per second with a fixed
// seed, told the suite's identity (TestIdentity, so it finds the data
// folder): the base of every engine and game-logic test. The engine lives as long as the fixture;
// its log tail is quiet, and its preferences, run options and menu state are
// its own, so each test starts afresh. A test that calls the engine beyond the helpers below
// includes platform/engine/Engine.h; the helpers' types come from their own headers (Scene.h,
// SceneManager.h, Time.h...), which a test includes as it uses them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cs {
class Application;
class Component;
class Engine;
class GameEvents;
class GameObject;
class LogTail;
class PlayerPrefs;
class Random;
class Scene;
class SceneManager;
class Time;
class Transform;
class WallClock;
struct AppIdentity;
struct AudioListenerState;
struct EngineConfig;
struct Prefab;
}  // namespace cs

namespace curbside::testing {

// Nothing in a test leaves the machine: every remote address goes to a
// closed port on loopback (refused at once) unless a test points the web
// base at a server of its own. Every engine a test builds gets it
// (EngineConfig::webBase), the fixture's and any other.
inline constexpr const char* kNoWebOrigin = "http://127.0.0.1:9";

// Who the engines of this test program are. A game suite links
// support/GameTestIdentity.cpp (the game's own identity); the engine's suite
// links support/EngineTestIdentity.cpp, a neutral one with the same data
// folder, so it links no game code.
cs::AppIdentity TestIdentity();

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  static constexpr const char* kNoWebOrigin = testing::kNoWebOrigin;

  // The engine of a test: headless, the suite's identity, seeded.
  static cs::EngineConfig TestConfig(std::uint64_t seed = 42);

  EngineFixture();
  ~EngineFixture() override;

  // The engine's preferences (an in-memory store unless a test installs one).
  cs::PlayerPrefs& prefs();

  // One frame of `dt` seconds (Engine::Step).
  void Step(double dt = kFrame);
  void StepFrames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Step(dt);
  }
  // Steps until `seconds` of real time have passed.
  void StepSeconds(double seconds, double dt = kFrame) {
    StepFrames(static_cast<int>(seconds / dt + 0.5), dt);
  }

  // The engine's parts, as Engine offers them.
  cs::GameObject* CreateGameObject(std::string name, cs::Transform* parent = nullptr);
  cs::GameObject* Instantiate(const cs::Prefab& prefab, cs::Transform* parent = nullptr);
  void Destroy(cs::GameObject* object);
  void Destroy(cs::Component* component);
  void DontDestroyOnLoad(cs::GameObject& object);
  cs::GameObject* Find(std::string_view name);
  // Active scene first, then the persistent one, as Engine::FindObjectOfType.
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false);
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  std::vector<cs::GameObject*> FindGameObjectsWithTag(std::string_view tag);
  void BeginConstruction();
  void EndConstruction();
  void SetPresentHeadless(bool on);
  bool headless() const;
  void Shutdown();
  cs::Scene& activeScene();
  cs::Scene& persistentScene();
  cs::SceneManager& sceneManager();
  cs::Time& time();
  const cs::Time& time() const;
  cs::Random& random();
  cs::WallClock& clock();
  const cs::WallClock& clock() const;
  cs::Application& application();
  cs::GameEvents& events();
  const cs::GameEvents& events() const;
  cs::AudioListenerState& audioListener();
  bool covered() const;
  cs::LogTail& logTail();

 private:
  // Every findable component, in Engine::FindObjectsOfType's order, with
  // `cast` (dynamic_cast to the kind asked for, as a void pointer) applied.
  std::vector<void*> FindAllObjects(void* (*cast)(cs::Component*), bool includeInactive);
  // dynamic_cast to T; a template on the source type too, so that it
  // compiles where it is used, where Component is complete.
  template <typename T, typename From>
  static void* CastTo(From* c) {
    return dynamic_cast<T*>(c);
  }

  std::unique_ptr<cs::Engine> engine_;

 protected:
  cs::Engine& engine = *engine_;
};

template <typename T>
T* EngineFixture::FindObjectOfType(bool includeInactive) {
  const std::vector<void*> found = FindAllObjects(&CastTo<T, cs::Component>, includeInactive);
  return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <typename T>
std::vector<T*> EngineFixture::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (void* t : FindAllObjects(&CastTo<T, cs::Component>, includeInactive))
    out.push_back(static_cast<T*>(t));
  return out;
}

}  // namespace curbside::testing
