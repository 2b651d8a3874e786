/*
 * Fills the card in a coroutine started on enabling, if there is a MoreGameData: it waits for the
 * catalogue, asks for a new pick, shows it and then polls for a late picture. Show also keeps the
 * data, from which the download button takes its link.
 */
#include "promo/MoreGames_Loading.h"

#include "core/RemoteAddresses.h"
#include "platform/engine/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/MoreGameData.h"

namespace curbside {

MoreGames_Loading::MoreGames_Loading() : fallbackLink(remote::kPublisherPage) {}

void MoreGames_Loading::OnEnable() {
  cs::Ref<MoreGames_Loading> self = this;
  if (download) {
    // Cleared first, so that enabling the card again does not make one press open the store twice.
    download->onClick.RemoveAllListeners();
    download->onClick.AddListener([self] {
      if (self) self->OnDownloadButtonClick();
    });
  }
  if (ExitButton && !exitListening_) {
    exitListening_ = true;
    ExitButton->onClick.AddListener([self] {
      if (self) self->OnExitButton();
    });
  }
  if (MoreGameData::Instance(engine())) StartCoroutine(CardRoutine());
}

cs::Routine MoreGames_Loading::CardRoutine() {
  co_await cs::WaitUntil{[this] {
    return MoreGameData::Instance(engine()) && MoreGameData::Instance(engine())->IsReady();
  }};
  MoreGameData::Instance(engine())->SetGameIndex();
  // Waits again after the pick, so its data is read only once MoreGameData reports ready.
  co_await cs::WaitUntil{[this] {
    return MoreGameData::Instance(engine()) && MoreGameData::Instance(engine())->IsReady();
  }};
  Show(MoreGameData::Instance(engine())->LoadingData());
  co_await cs::NextFrame{};
  // The picture is fetched with the pick: fill it in when it arrives.
  for (float waited = 0.0f; waited < kPictureWaitSeconds && myData && !myData->splash;
       waited += 0.25f) {
    // Looks every quarter of a second, at most 120 times in the 30 s. Real time keeps it going
    // while the game's time is stopped.
    co_await cs::WaitForSecondsRealtime{0.25f};
    if (!MoreGameData::Instance(engine())) co_return;
    const Data now = MoreGameData::Instance(engine())->LoadingData();
    // The title must still match, so a different pick made in the meantime does not replace the
    // card.
    if (now.title == myData->title && now.splash) Show(now);
  }
}

void MoreGames_Loading::Show(const Data& data) {
  myData = data;
  if (account) account->text = data.account;
  if (title) title->text = data.title;
  // A picture shows in its own colours, not the placeholder's tint.
  if (icon && data.icon) {
    icon->overrideSprite = data.icon;
    icon->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  if (splash && data.splash) {
    splash->overrideSprite = data.splash;
    splash->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  // A rating of 4 out of 5 arrives as 0.8 and fills four fifths of the image.
  if (stars) stars->SetFillAmount(data.rateValue);
}

void MoreGames_Loading::OnDownloadButtonClick() {
  const std::string link = myData ? myData->downnloadLink : fallbackLink;
  application().OpenURL(MoreGameData::IsStoreLink(link) ? link : fallbackLink);
}

void MoreGames_Loading::OnExitButton() {
  if (MoreGameData::Instance(engine()))
    MoreGameData::Instance(engine())->HideMoreGamesInterstitial();
}

}  // namespace curbside
