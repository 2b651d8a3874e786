/*
 * Copies the item's game into its title and icon, and opens its store page on a press; without
 * data both do nothing.
 */
#include "promo/MoreGamesList.h"

#include "core/RemoteAddresses.h"
#include "platform/engine/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"

namespace curbside {

void MoreGamesList::SetDetail() {
  if (!myData) return;
  if (title) title->text = myData->name;
  if (icon) {
    icon->sprite = myData->sprite;
    // White leaves the picture in its own colours.
    icon->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

void MoreGamesList::OnButtonClick() {
  if (!myData) return;
  application().OpenURL(
      MoreGameData::IsStoreLink(myData->path) ? myData->path : std::string(remote::kPublisherPage));
}

}  // namespace curbside
