// A level sent to the background (SDL's events, pushed as a phone sends
// them) pauses at once, as the pause button does, and comes back paused:
// the clock does not run on while the player is away, and play goes on only
// when the player resumes.
#include <SDL2/SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "hud/UIManager.h"
#include "platform/desktop/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RunOptions.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

void Push(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class BackgroundPauseTest : public testing::EngineFixture {
 protected:
  BackgroundPauseTest() : store_(cs::PrefStore::OpenInMemory()) {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    prefs().Install(store_.get());
    prefs().SetInt("CarRecommended", 1);
    prefs().SetInt("SelectedLevel", 1);
    RunOptions::Of(engine).autoplay = RunOptions::Autoplay::Off;
    SceneRegistry::RegisterAll(engine);
    cs::AppLifecycle::Install(engine);
  }
  ~BackgroundPauseTest() override {
    prefs().Install(nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  bool Paused() const { return ui->pausePanel->activeSelf() && time().timeScale() == 0.0f; }

  std::unique_ptr<cs::PrefStore> store_;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(BackgroundPauseTest, ALevelSentToTheBackgroundComesBackPaused) {
  sceneManager().LoadScene(GamePlayScene::kName);
  Step(kFrame);
  ASSERT_TRUE(sceneManager().lastBuildError().empty());
  gm = GameManager::instance(engine).Get();
  ASSERT_NE(gm, nullptr);
  ui = dynamic_cast<UIManager*>(gm->uiManager.Get());
  ASSERT_NE(ui, nullptr);
  for (int i = 0; i < 600 && !gm->isGameStarted; ++i) Step(kFrame);
  ASSERT_TRUE(gm->isGameStarted);
  StepFrames(30);
  ASSERT_FALSE(Paused());

  Push(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_TRUE(Paused()) << "at once: the app may never run another frame";
  const double gameTime = time().time();
  StepFrames(120);
  Push(SDL_APP_DIDENTERFOREGROUND);
  StepFrames(120);
  EXPECT_TRUE(Paused()) << "back in the foreground, still paused";
  EXPECT_EQ(time().time(), gameTime) << "the level's clock did not run while away";

  ui->ResumeGame();
  StepFrames(2);
  EXPECT_FALSE(Paused());
  EXPECT_GT(time().time(), gameTime);
}

// In the menus there is nothing to pause: they come back as they were.
TEST_F(BackgroundPauseTest, TheMenusComeBackAsTheyWere) {
  sceneManager().LoadScene("MainMenu");
  StepFrames(3);
  ASSERT_TRUE(sceneManager().lastBuildError().empty());
  Push(SDL_APP_WILLENTERBACKGROUND);
  StepFrames(10);
  Push(SDL_APP_DIDENTERFOREGROUND);
  StepFrames(3);
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  EXPECT_EQ(time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace curbside
