// The promotional panels on the ad manager's canvas: one interstitial at a
// time, no banner over it, the flags held until hidden, the card's close
// button hiding the panel, and nothing cloned without the ad manager.
#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGames_Loading.h"
#include "scenes/DialogBoxTemplate.h"
#include "scenes/MoreGamesPanels.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Tests the panels through MoreGameData, which keeps two things per panel: a flag saying it was
// asked for and a reference to the clone. The two can differ, as the flag is set even when nothing
// is cloned, and only hiding clears it.
class MoreGamesPanelsTest : public testing::EngineFixture {
 protected:
  MoreGamesPanelsTest() : store_(cs::PrefStore::OpenInMemory()) { prefs().Install(store_.get()); }
  ~MoreGamesPanelsTest() override { prefs().Install(nullptr); }
  MoreGameData* Make(bool withAds) {
    // Without this block the scene has no ad manager, and so no canvas to put a clone on.
    if (withAds) {
      cs::SimulatedAdNetwork::Install(engine, {});
      auto* ads = AdsManager::CreateIn(activeScene());
      ads->runStartupPrompts = false;
      DialogBoxTemplate::AttachTo(*ads);
    }
    auto* data = activeScene().CreateGameObject("MoreGameData")->AddComponent<MoreGameData>();
    MoreGamesPanels::AttachTo(*data);
    StepFrames(1);
    return data;
  }
  std::unique_ptr<cs::PrefStore> store_;
};

TEST_F(MoreGamesPanelsTest, OneInterstitialNoBannerOverItAndTheFlagsHoldUntilHidden) {
  MoreGameData* data = Make(true);
  data->ShowMoreGamesInterstitial();
  ASSERT_TRUE(data->tempInterstitial);
  EXPECT_EQ(data->tempInterstitial->transform().parent(),
            &AdsManager::Instance(engine)->GetCanvas()->transform());
  // The raw pointer is kept to compare identity: a second clone would have another address.
  cs::GameObject* first = data->tempInterstitial.Get();
  data->ShowMoreGamesInterstitial();
  EXPECT_EQ(data->tempInterstitial.Get(), first) << "a second show clones nothing";
  data->ShowMoreGamesBanner();
  EXPECT_TRUE(data->IsBanner);
  EXPECT_FALSE(data->tempBanner) << "no banner over the interstitial";
  // The card's close button hides the interstitial.
  auto* card = first->GetComponentInChildren<MoreGames_Loading>();
  ASSERT_NE(card, nullptr);
  // The new card gets a frame to start before its button is pressed.
  StepFrames(1);
  card->ExitButton->Press();
  // The clone is checked a frame after the press, once its removal has gone through.
  StepFrames(1);
  EXPECT_FALSE(data->IsIntertitial);
  EXPECT_FALSE(data->tempInterstitial);
  data->ShowMoreGamesBanner();
  EXPECT_FALSE(data->tempBanner) << "the flag still holds: the call returns at once";
  // No banner exists here, yet hiding still matters: it clears the flag left by the refused
  // request, and the next show can then clone one.
  data->HideMoreGamesBanner();
  data->ShowMoreGamesBanner();
  EXPECT_TRUE(data->tempBanner);
  data->HideMoreGamesBanner();
  StepFrames(1);
  EXPECT_FALSE(data->tempBanner);
}

TEST_F(MoreGamesPanelsTest, WithoutTheAdManagerTheFlagsSetAndNothingIsCloned) {
  MoreGameData* data = Make(false);
  data->ShowMoreGamesInterstitial();
  data->ShowMoreGamesBanner();
  EXPECT_TRUE(data->IsIntertitial);
  EXPECT_TRUE(data->IsBanner);
  EXPECT_FALSE(data->tempInterstitial);
  EXPECT_FALSE(data->tempBanner);
  // Hiding must also work with no clone to remove, and still clear the flag.
  data->HideMoreGamesInterstitial();
  data->HideMoreGamesBanner();
  EXPECT_FALSE(data->IsIntertitial);
}

}  // namespace
}  // namespace curbside
