// The app's trips to the background, pushed as SDL's own events: at the
// will-enter-background every live component and subsystem hears it at once
// and the store writes what it held back; while in the background time and
// audio hold; at the did-enter-foreground they hear it again. An event sent
// from another thread waits for the next frame.
#include <SDL2/SDL.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/AppLifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogTail.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// What a component heard, in order: "pause" and "resume".
class PauseProbe : public cs::Component {
 public:
  std::vector<std::string> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

void Push(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class AppLifecycleTest : public ::testing::Test {
 protected:
  AppLifecycleTest() {
    std::string pattern = (fs::temp_directory_path() / "curbside-lifecycle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    engine_.logTail().SetEcho(false);
    probe_ = engine_.CreateGameObject("Probe")->AddComponent<PauseProbe>();
    cs::AppLifecycle::Install(engine_);
    engine_.Step(1.0 / 60.0);
  }
  ~AppLifecycleTest() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  cs::Engine engine_{
      cs::EngineConfig{.headless = true, .seed = 1, .webBase = curbside::testing::kNoWebOrigin}};
  PauseProbe* probe_ = nullptr;
};

TEST_F(AppLifecycleTest, GoingToTheBackgroundPausesAndFlushesAtOnceAndComingBackResumes) {
  // A write the store held back while another program had the file locked;
  // the store would not try again for an hour on its own.
  const fs::path path = dir_ / "prefs.db";
  auto store = cs::PrefStore::Open(path);
  store->retrySeconds = 3600.0;
  store->busyReportSeconds = 3600.0;
  cs::PlayerPrefs::Of(engine_).Install(store.get());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  cs::PlayerPrefs::Of(engine_).SetInt("TotalCash", 77);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(other);
  store->Flush();
  ASSERT_TRUE(store->HasUnwritten()) << "not before its next try";

  Push(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_EQ(probe_->heard, std::vector<std::string>{"pause"}) << "at once, before any frame";
  EXPECT_TRUE(engine_.background());
  EXPECT_FALSE(store->HasUnwritten()) << "written before the app can be killed";
  EXPECT_EQ(cs::PrefStore::Open(path)->GetInt("TotalCash", 0), 77);

  const double before = engine_.time().time();
  for (int i = 0; i < 30; ++i) engine_.Step(1.0 / 60.0);
  EXPECT_EQ(engine_.time().time(), before) << "game time holds in the background";
  EXPECT_TRUE(engine_.covered());

  Push(SDL_APP_WILLENTERBACKGROUND);  // a second one changes nothing
  Push(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_EQ(probe_->heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(engine_.background());
  engine_.Step(1.0 / 60.0);
  EXPECT_GT(engine_.time().time(), before);
  cs::PlayerPrefs::Of(engine_).Install(nullptr);
}

TEST_F(AppLifecycleTest, AnEventSentFromAnotherThreadIsActedOnAtTheNextFrame) {
  std::thread([] { Push(SDL_APP_WILLENTERBACKGROUND); }).join();
  EXPECT_TRUE(probe_->heard.empty()) << "never while the main thread may be in a frame";
  engine_.Step(1.0 / 60.0);
  EXPECT_EQ(probe_->heard, std::vector<std::string>{"pause"});
  std::thread([] { Push(SDL_APP_DIDENTERFOREGROUND); }).join();
  engine_.Step(1.0 / 60.0);
  EXPECT_EQ(probe_->heard, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
