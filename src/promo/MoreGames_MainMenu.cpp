/*
 * Waits for the catalogue, builds a hidden item for each usable game and then rotates through them
 * without end. ListRoutine feeds Create, which appends to gamesList, and ShowItems starts the
 * rotation only if that list has something in it. currentGame tells ShowItem which item to hide
 * before the next one appears.
 */
#include "promo/MoreGames_MainMenu.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweener.h"
#include "promo/MoreGameData.h"
#include "promo/MoreGamesList.h"

namespace curbside {

void MoreGames_MainMenu::Start() {
  if (MoreGameData::Instance(engine())) StartCoroutine(ListRoutine());
}

cs::Routine MoreGames_MainMenu::ListRoutine() {
  co_await cs::WaitUntil{[this] {
    return MoreGameData::Instance(engine()) && MoreGameData::Instance(engine())->IsReady();
  }};
  MoreGameData* data = MoreGameData::Instance(engine()).Get();
  gamesList.clear();
  for (int i = 0; i < data->ElementLength && i < static_cast<int>(data->Icons.size()); ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!data->Icons[at] || data->IsOwnGame(i)) continue;
    // Name, icon and link share an index. The name and link lists may be shorter than the icons,
    // and an empty text is used then.
    Create(i < static_cast<int>(data->GameName.size()) ? data->GameName[at] : "", data->Icons[at],
           i < static_cast<int>(data->PlayStoreLink.size()) ? data->PlayStoreLink[at] : "");
  }
  ShowItems();
}

void MoreGames_MainMenu::Create(const std::string& Name, const cs::Sprite& Icon,
                                const std::string& Link) {
  if (!itemTemplate || !itemsParent) return;
  cs::GameObject* clone = Instantiate(itemTemplate, &itemsParent->transform());
  auto* item = clone->GetComponent<MoreGamesList>();
  if (!item) {
    // A clone without a MoreGamesList could not be filled or rotated, so it is removed again.
    Destroy(clone);
    return;
  }
  currentGame = item;
  clone->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  item->myData = MoreGamesList::Data{Name, Icon, Link};
  item->SetDetail();
  clone->name = Name;
  // Stays hidden until ShowItem picks it.
  clone->SetActive(false);
  gamesList.emplace_back(item);
}

void MoreGames_MainMenu::ShowItems() {
  if (gamesList.empty()) return;
  // Two rotations at once would both change currentGame and leave items showing together.
  if (rotation_.running()) StopCoroutine(rotation_);
  rotation_ = StartCoroutine(ShowItem());
}

cs::Routine MoreGames_MainMenu::ShowItem() {
  for (;;) {
    if (currentGame) currentGame->gameObject().SetActive(false);
    const int n = static_cast<int>(gamesList.size());
    // The result is used as an index, so it must lie below n: 0 to 2 for three items. The same
    // item may come up twice running and then slides in again. The list is not empty here, as
    // ShowItems has checked.
    currentGame = gamesList[static_cast<std::size_t>(random().Range(0, n))];
    if (currentGame) {
      cs::GameObject& go = currentGame->gameObject();
      go.SetActive(true);
      if (auto* rt = go.GetComponent<cs::RectTransform>()) {
        rt->SetAnchoredPosition3D({kSlideFrom, 0.0f, 0.0f});
        cs::Tweener::Move(*rt, {0.0f, 0.0f, 0.0f}, kSlideSeconds)
            .SetEase(cs::Easing::Type::EaseOutBack);
      }
    }
    co_await cs::WaitForSeconds{swipeTime < kMinSwipeTime ? kMinSwipeTime : swipeTime};
  }
}

}  // namespace curbside
