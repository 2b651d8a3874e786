// The rotating more-games list: one item per game whose icon has arrived,
// built once; one item shown at a time, sliding in every swipeTime seconds.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGamesList.h"
#include "promo/MoreGames_MainMenu.h"
#include "support/EngineFixture.h"

namespace curbside {
namespace {

// Tests the list on a catalogue written straight into MoreGameData, so which icons have arrived is
// chosen by flags and not by download timing. MakeList returns after the frames in which the items
// are built, so later changes to the catalogue meet a finished list.
class MoreGamesListTest : public testing::EngineFixture {
 protected:
  // A catalogue of three games (not downloaded: set by hand) and the list.
  MoreGames_MainMenu* MakeList(std::vector<bool> iconsArrived, float swipeTime,
                               bool withTemplate = true) {
    auto* data = activeScene().CreateGameObject("Data")->AddComponent<MoreGameData>();
    data->URL = "http://127.0.0.1:9/none.xml";
    // The component gets its first frame before the catalogue is filled in, so its start-up comes
    // before the values written below.
    StepFrames(1);
    data->GameName = {"A", "B", "C"};
    data->PlayStoreLink = {"https://play.google.com/store/apps/details?id=a",
                           "https://play.google.com/store/apps/details?id=b",
                           "https://play.google.com/store/apps/details?id=c"};
    // The lists are parallel: index i is the same game in each. Games without an icon keep an
    // empty sprite, so the indexes stay aligned. iconsArrived may hold at most three flags, since
    // each one indexes Icons.
    data->Icons.assign(3, cs::Sprite{});
    for (std::size_t i = 0; i < iconsArrived.size(); ++i)
      if (iconsArrived[i]) data->Icons[i] = cs::Sprite::FromWholeImage("icon", 2, 2);
    data->ElementLength = 3;
    cs::GameObject* parent = activeScene().CreateGameObject("Items");
    parent->AddComponent<cs::RectTransform>();
    auto* list = activeScene().CreateGameObject("List")->AddComponent<MoreGames_MainMenu>();
    list->itemsParent = parent;
    list->swipeTime = swipeTime;
    if (withTemplate)
      list->itemTemplate = cs::Prefab{"Item", [](cs::GameObject& root) {
                                        root.AddComponent<cs::RectTransform>();
                                        auto* item = root.AddComponent<MoreGamesList>();
                                        item->title = root.AddComponent<cs::Text>();
                                      }};
    StepFrames(2);
    return list;
  }
};

TEST_F(MoreGamesListTest, OnlyGamesWithIconsGetItemsAndOneShowsAtATime) {
  MoreGames_MainMenu* list = MakeList({true, false, true}, 10.0f);
  ASSERT_EQ(list->gamesList.size(), 2u);
  // B has no icon and is skipped, so position 1 in gamesList is catalogue entry 2. The two indexes
  // must not be mixed up.
  EXPECT_EQ(list->gamesList[0]->myData->name, "A");
  EXPECT_EQ(list->gamesList[1]->myData->name, "C");
  int shown = 0;
  for (auto& item : list->gamesList) shown += item->gameObject().activeSelf();
  EXPECT_EQ(shown, 1);
  MoreGameData::Instance(engine)->Icons[1] = cs::Sprite::FromWholeImage("late", 2, 2);
  // Eleven seconds pass one 10-second period, so the list has moved on at least once with B's icon
  // present.
  StepSeconds(11.0);
  EXPECT_EQ(list->gamesList.size(), 2u) << "a late icon is not added";
}

// A period of 0 is treated as 1 second. After 0.6 s the slide is over and the item rests at x = 0;
// at about 1.05 s the next slide has just begun, so the item is still well to the left.
TEST_F(MoreGamesListTest, OneItemSlidesInAgainEveryPeriodAndAZeroPeriodIsASecond) {
  MoreGames_MainMenu* list = MakeList({false, true, false}, 0.0f);
  ASSERT_EQ(list->gamesList.size(), 1u);
  auto* rt = list->gamesList[0]->gameObject().GetComponent<cs::RectTransform>();
  StepSeconds(0.6);
  EXPECT_NEAR(rt->anchoredPosition().x, 0.0f, 1e-3f) << "the slide has settled";
  StepSeconds(0.45);
  EXPECT_LT(rt->anchoredPosition().x, -100.0f) << "a second later it slides in again";
  list->gamesList[0]->OnButtonClick();
  ASSERT_EQ(application().openedUrls().size(), 1u);
  // The only item is at position 0 of the list but is entry 1 of the catalogue, so the link must
  // come from the item's own data.
  EXPECT_EQ(application().openedUrls()[0], "https://play.google.com/store/apps/details?id=b");
}

// All three icons are present, so only the missing template can explain the empty list, even after
// a full 5-second period.
TEST_F(MoreGamesListTest, NoTemplateBuildsNothing) {
  MoreGames_MainMenu* list = MakeList({true, true, true}, 5.0f, false);
  StepSeconds(6.0);
  EXPECT_TRUE(list->gamesList.empty());
}

}  // namespace
}  // namespace curbside
