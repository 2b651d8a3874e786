// The more-games card on the sample server's catalogue: the main menu's
// MORE GAMES opens it, it fills with a downloaded game, the download button
// opens that game's store page, and re-enabling keeps one exit listener.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frontend/MainMenuManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGames_Loading.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/WebFixture.h"

namespace curbside {
namespace {

// Gives the engine an in-memory preference store, then tests the card from two ends. One test goes
// the whole way, from the menu through a catalogue served locally to the opened link; the other
// wires a card by hand with no catalogue at all.
class MoreGamesCardTest : public testing::EngineFixture {
 protected:
  MoreGamesCardTest() : store_(cs::PrefStore::OpenInMemory()) { prefs().Install(store_.get()); }
  // This body runs before store_ is destroyed, so the engine's preferences never point at a store
  // that is gone.
  ~MoreGamesCardTest() override { prefs().Install(nullptr); }
  // Downloads take real time while Step only moves game time, so each frame also sleeps 500
  // microseconds: 4000 frames wait at least 2 seconds. Running out of frames is not reported, so
  // the caller must check the condition again.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(MoreGamesCardTest, MoreGamesShowsADownloadedGameWhoseButtonOpensItsStorePage) {
  auto server = testing::StartSampleServer();
  ASSERT_TRUE(server);
  // Set before any scene loads, so requests made while the scenes start already go to the local
  // server.
  cs::WebRequests::Of(engine).SetBase(server->origin());
  SceneRegistry::RegisterAll(engine);
  sceneManager().LoadScene("MainMenu");
  StepFrames(2);
  MainMenuManager::instance(engine)->MoreGamesPanel();
  StepFrames(2);
  ASSERT_EQ(activeScene().name(), "MoreGames");
  auto* card = FindObjectOfType<MoreGames_Loading>();
  ASSERT_NE(card, nullptr);
  // Waits for the splash as well as the data, because the checks below read pictures and not just
  // text.
  StepUntil([&] { return card->myData && card->myData->splash; });
  ASSERT_TRUE(card->myData);
  EXPECT_FALSE(card->title->text.empty());
  EXPECT_NE(card->title->text, "Curbside") << "never this game itself";
  EXPECT_EQ(card->account->text, "Curbside Games");
  EXPECT_TRUE(card->icon->overrideSprite.pixels);
  EXPECT_TRUE(card->splash->overrideSprite.pixels);
  EXPECT_GT(card->stars->fillAmount(), 0.7f);
  card->download->Press();
  ASSERT_EQ(application().openedUrls().size(), 1u);
  EXPECT_EQ(application().openedUrls()[0], card->myData->downnloadLink);
}

TEST_F(MoreGamesCardTest, EnablingTheCardTwiceKeepsOneExitListenerAndItWorksAlone) {
  cs::GameObject* go = activeScene().CreateGameObject("Card");
  cs::GameObject* exit = activeScene().CreateGameObject("Exit");
  auto* exitButton = exit->AddComponent<cs::Button>();
  cs::GameObject* dl = activeScene().CreateGameObject("Download");
  auto* downloadButton = dl->AddComponent<cs::Button>();
  auto* card = go->AddComponent<MoreGames_Loading>();
  card->ExitButton = exitButton;
  card->download = downloadButton;
  StepFrames(1);
  // Switching the object off and on enables the card a second time. A listener added again without
  // dropping the first would make the counts below 2.
  go->SetActive(false);
  go->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(exitButton->onClick.Count(), 1u);
  EXPECT_EQ(downloadButton->onClick.Count(), 1u);
  exitButton->Press();  // no catalogue: nothing to hide, nothing breaks
  downloadButton->Press();
  ASSERT_EQ(application().openedUrls().size(), 1u);
  EXPECT_EQ(application().openedUrls()[0], card->fallbackLink) << "no data yet";
}

}  // namespace
}  // namespace curbside
