/*
 * Keeps the bodies that need the full engine type out of the header, which only forward-declares
 * it, so tests using just the helpers compile without Engine.h. Most helpers forward straight to
 * the one engine the fixture owns. FindAllObjects is the untemplated half of the header's typed
 * searches.
 */
#include "support/EngineFixture.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequests.h"

namespace curbside::testing {

// Which identity this gives is settled at link time, by the TestIdentity definition the test
// program links.
cs::EngineConfig EngineFixture::TestConfig(std::uint64_t seed) {
  return cs::EngineConfig{
      .headless = true, .seed = seed, .identity = TestIdentity(), .webBase = kNoWebOrigin};
}

// The header declares engine_ before the reference engine, and members initialize in that order,
// so the reference binds to a finished object. Swapping the declarations would dereference a
// pointer not yet set.
EngineFixture::EngineFixture() : engine_(std::make_unique<cs::Engine>(TestConfig())) {
  engine.logTail().SetEcho(false);
}

cs::PlayerPrefs& EngineFixture::prefs() {
  return cs::PlayerPrefs::Of(engine);
}

// Defaulted here, where Engine is complete: unique_ptr cannot delete a type that is only
// forward-declared.
EngineFixture::~EngineFixture() = default;

void EngineFixture::Step(double dt) {
  engine.Step(dt);
}

cs::GameObject* EngineFixture::CreateGameObject(std::string name, cs::Transform* parent) {
  return engine.CreateGameObject(std::move(name), parent);
}
cs::GameObject* EngineFixture::Instantiate(const cs::Prefab& prefab, cs::Transform* parent) {
  return engine.Instantiate(prefab, parent);
}
void EngineFixture::Destroy(cs::GameObject* object) {
  engine.Destroy(object);
}
void EngineFixture::Destroy(cs::Component* component) {
  engine.Destroy(component);
}
void EngineFixture::DontDestroyOnLoad(cs::GameObject& object) {
  engine.DontDestroyOnLoad(object);
}
cs::GameObject* EngineFixture::Find(std::string_view name) {
  return engine.Find(name);
}
std::vector<cs::GameObject*> EngineFixture::FindGameObjectsWithTag(std::string_view tag) {
  return engine.FindGameObjectsWithTag(tag);
}
// cast returns the address of the T part as void*, or null for another kind, which is dropped. The
// header casts that address back to T*, so it stays right even when T is not at the start of the
// component.
std::vector<void*> EngineFixture::FindAllObjects(void* (*cast)(cs::Component*),
                                                 bool includeInactive) {
  std::vector<void*> out;
  for (cs::Component* c : engine.FindObjectsOfType<cs::Component>(includeInactive))
    if (void* t = cast(c)) out.push_back(t);
  return out;
}
void EngineFixture::BeginConstruction() {
  engine.BeginConstruction();
}
void EngineFixture::EndConstruction() {
  engine.EndConstruction();
}
void EngineFixture::SetPresentHeadless(bool on) {
  engine.SetPresentHeadless(on);
}
bool EngineFixture::headless() const {
  return engine.headless();
}
void EngineFixture::Shutdown() {
  engine.Shutdown();
}

cs::Scene& EngineFixture::activeScene() {
  return engine.activeScene();
}
cs::Scene& EngineFixture::persistentScene() {
  return engine.persistentScene();
}
cs::SceneManager& EngineFixture::sceneManager() {
  return engine.sceneManager();
}
cs::Time& EngineFixture::time() {
  return engine.time();
}
const cs::Time& EngineFixture::time() const {
  return engine.time();
}
cs::Random& EngineFixture::random() {
  return engine.random();
}
cs::WallClock& EngineFixture::clock() {
  return engine.clock();
}
const cs::WallClock& EngineFixture::clock() const {
  return engine.clock();
}
cs::Application& EngineFixture::application() {
  return engine.application();
}
cs::GameEvents& EngineFixture::events() {
  return engine.events();
}
const cs::GameEvents& EngineFixture::events() const {
  return engine.events();
}
cs::AudioListenerState& EngineFixture::audioListener() {
  return engine.audioListener();
}
bool EngineFixture::covered() const {
  return engine.covered();
}

cs::LogTail& EngineFixture::logTail() {
  return engine.logTail();
}

}  // namespace curbside::testing
