/*
 * Fetches a catalogue of games over the web, then their images, and builds promotion cards and
 * panels from them. A good catalogue reply runs Apply, which replaces the lists, and then
 * ProcessGames, which queues the icons; Update drains that queue a few downloads at a time. One
 * index names the same game in the text lists, the image lists and the request marks, so these
 * must change together. SetGameIndex draws a game whose icon has arrived and queues its picture,
 * and LoadingData turns the current index into a card. Panels are created and destroyed
 * separately, as children of the ad manager's canvas.
 */
#include "promo/MoreGameData.h"

#include "core/RemoteAddresses.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/InstanceSlot.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/image/ImageDecoder.h"
#include "platform/web/WebRequests.h"
#include "promo/MoreGamesCatalogue.h"
#include "services/AdsManager.h"

namespace curbside {

cs::Ref<MoreGameData>& MoreGameData::Instance(cs::Engine& engine) {
  return cs::InstanceSlot<MoreGameData>::Of(engine);
}

MoreGameData::MoreGameData()
    : URL(remote::kMoreGamesCatalogue), fallbackStoreLink(remote::kPublisherPage) {}

// The copy mark is set before the object is destroyed, so that Start sends no request for a copy
// and OnDestroy leaves the published instance alone.
void MoreGameData::Awake() {
  if (Instance(engine()) && Instance(engine()).Get() != this) {
    isCopy_ = true;
    Destroy(&gameObject());
    return;
  }
  Instance(engine()) = this;
  DontDestroyOnLoad(gameObject());
}

void MoreGameData::OnDestroy() {
  if (!isCopy_ && Instance(engine()).Get() == this) Instance(engine()).Reset();
}

std::string MoreGameData::PackageIdOf(const std::string& storeLink) {
  return MoreGamesCatalogue::PackageIdOf(storeLink);
}

bool MoreGameData::IsStoreLink(const std::string& url) {
  return MoreGamesCatalogue::IsStoreLink(url);
}

bool MoreGameData::IsFetchable(const std::string& url, const std::string& catalogueOrigin) {
  return MoreGamesCatalogue::IsFetchable(url, catalogueOrigin);
}

std::optional<float> MoreGameData::ParseRating(const std::string& text) {
  return MoreGamesCatalogue::ParseRating(text);
}

std::optional<MoreGameData::Catalogue> MoreGameData::ReadCatalogue(
    std::string_view text, const std::string& catalogueOrigin, std::string& error) {
  return MoreGamesCatalogue::Read(text, catalogueOrigin, error, kMaxCatalogueBytes, kMaxGames);
}

void MoreGameData::Start() {
  if (isCopy_) return;
  cs::WebRequests& web = cs::WebRequests::Of(engine());
  catalogueOrigin_ = cs::WebRequests::OriginOf(web.Resolve(URL));
  cs::WebRequestOptions options;
  // The same cap, 131072 bytes, that ReadCatalogue hands to the reader.
  options.maxBytes = kMaxCatalogueBytes;
  cs::Ref<MoreGameData> self = this;
  web.Get(
      URL, *this,
      [self](const cs::WebReply& r) {
        if (!self) return;
        std::string error;
        if (!r.ok200()) {
          cs::Log::Info("more games: catalogue not loaded ({})",
                        r.ok() ? "status " + std::to_string(r.status) : r.error);
          return;
        }
        auto catalogue = ReadCatalogue(r.body, self->catalogueOrigin_, error);
        if (!catalogue) {
          cs::Log::Info("more games: catalogue refused ({}); the previous one stays", error);
          return;
        }
        self->Apply(std::move(*catalogue));
        self->ProcessGames();
      },
      options);
}

// Gives every image list and request mark the new catalogue's length and empties it, so no game is
// ready until one of its new icons arrives. Queued downloads are dropped because their indices
// refer to the lists just replaced.
void MoreGameData::Apply(Catalogue c) {
  AccountTitle = std::move(c.account);
  GameName = std::move(c.name);
  GameIcon = std::move(c.icon);
  GameScreenshot = std::move(c.screenshot);
  PlayStoreLink = std::move(c.link);
  RattingNum = std::move(c.rating);
  ElementLength = static_cast<int>(GameName.size());
  count = ElementLength;
  Icons.assign(GameName.size(), cs::Sprite{});
  ScreenShots_Saved.assign(GameName.size(), cs::Sprite{});
  requestedIcon_.assign(GameName.size(), 0);
  requestedPicture_.assign(GameName.size(), 0);
  queue_.clear();
  cs::Log::Info("more games: {} games from '{}'", ElementLength, AccountTitle);
}

// Resizing keeps the marks already set, so a repeated call queues only icons not asked for yet. It
// also fits the image lists to a catalogue that was set without Apply.
void MoreGameData::ProcessGames() {
  requestedIcon_.resize(GameIcon.size(), 0);
  requestedPicture_.resize(GameScreenshot.size(), 0);
  Icons.resize(GameIcon.size());
  ScreenShots_Saved.resize(GameScreenshot.size());
  for (int i = 0; i < static_cast<int>(GameIcon.size()); ++i) Queue(false, i);
}

// Queues an image at most once per catalogue: the mark stays set after a failed download, and only
// Apply clears it. With icons 3 and 4 waiting, a picture for game 1 makes the order picture 1,
// icon 3, icon 4.
void MoreGameData::Queue(bool picture, int index) {
  auto& requested = picture ? requestedPicture_ : requestedIcon_;
  if (index < 0 || index >= static_cast<int>(requested.size()) ||
      requested[static_cast<std::size_t>(index)])
    return;
  requested[static_cast<std::size_t>(index)] = 1;
  // Pictures go first: a pick is waiting for one.
  if (picture)
    queue_.insert(queue_.begin(), Download{true, index});
  else
    queue_.push_back(Download{false, index});
}

// With 24 icons queued and nothing in flight, the first call starts four and leaves 20; later
// calls refill the slots that replies have freed.
void MoreGameData::Update() {
  while (inFlight_ < kMaxInFlight && !queue_.empty()) {
    const Download d = queue_.front();
    queue_.erase(queue_.begin());
    Fetch(d);
  }
}

void MoreGameData::Fetch(const Download& d) {
  const auto& urls = d.picture ? GameScreenshot : GameIcon;
  // Leaves before the in-flight count is raised, since no callback would lower it again.
  if (d.index >= static_cast<int>(urls.size())) return;
  const std::string url = urls[static_cast<std::size_t>(d.index)];
  cs::WebRequestOptions options;
  options.maxBytes = d.picture ? kMaxPictureBytes : kMaxIconBytes;
  // Every hop of a picture passes the rule its first address passed.
  options.acceptRedirect = [origin = catalogueOrigin_](const std::string& target) {
    return IsFetchable(target, origin);
  };
  cs::ImageLimits limits;
  limits.maxBytes = options.maxBytes;
  limits.maxSide = d.picture ? kMaxPictureSide : kMaxIconSide;
  // Pictures may have half the area of the full square, 2048 * 1024 = 2097152 pixels; icons may
  // fill theirs, 512 * 512 = 262144.
  limits.maxPixels = static_cast<std::size_t>(limits.maxSide) *
                     static_cast<std::size_t>(d.picture ? kMaxPictureSide / 2 : kMaxIconSide);
  ++inFlight_;
  cs::Ref<MoreGameData> self = this;
  // The callback holds its own copy of the download, because the one passed in is a local of
  // Update that is gone when the reply comes.
  cs::WebRequests::Of(engine()).Get(
      url, *this,
      [self, d, limits, url](const cs::WebReply& r) {
        if (!self) return;
        // Frees the slot before any check of the reply, so a failed or outdated download cannot
        // hold up the queue.
        --self->inFlight_;
        auto& entries = d.picture ? self->ScreenShots_Saved : self->Icons;
        if (d.index >= static_cast<int>(entries.size())) return;
        std::string error;
        std::optional<cs::Sprite> sprite;
        if (r.ok200())
          sprite = cs::ImageDecoder::Decode(r.body, url, error, limits);
        else
          error = r.ok() ? "status " + std::to_string(r.status) : r.error;
        if (sprite)
          entries[static_cast<std::size_t>(d.index)] = *sprite;
        else
          cs::Log::Info("more games: {} of '{}' not loaded: {}", d.picture ? "picture" : "icon",
                        self->GameName[static_cast<std::size_t>(d.index)], error);
      },
      options);
}

bool MoreGameData::IsOwnGame(int index) const {
  if (index < 0 || index >= static_cast<int>(PlayStoreLink.size())) return false;
  const std::string id = PackageIdOf(PlayStoreLink[static_cast<std::size_t>(index)]);
  return !id.empty() && id == application().identifier();
}

bool MoreGameData::Pickable(int index) const {
  return index >= 0 && index < static_cast<int>(Icons.size()) &&
         Icons[static_cast<std::size_t>(index)] && !IsOwnGame(index);
}

bool MoreGameData::IsReady() const {
  for (int i = 0; i < static_cast<int>(Icons.size()); ++i)
    if (Pickable(i)) return true;
  return false;
}

// Collects the candidates first and draws once among them: if games 0, 2 and 5 are pickable, the
// draw is a position in that list of three, not a game index. The picture is only queued here, so
// a card read straight afterwards may have an empty splash.
void MoreGameData::SetGameIndex() {
  gameRandomCount = 0;
  std::vector<int> ready;
  for (int i = 0; i < static_cast<int>(Icons.size()); ++i)
    if (Pickable(i)) ready.push_back(i);
  if (ready.empty()) return;
  gameIndex = ready[static_cast<std::size_t>(random().Range(0, static_cast<int>(ready.size())))];
  Queue(true, gameIndex);
}

MoreGamesCard MoreGameData::LoadingData() const {
  MoreGamesCard card;
  card.account = AccountTitle;
  // Lists can differ in length or be empty, so an index outside one gives an empty value for that
  // field alone.
  const auto at = [&](const auto& v) {
    using T = typename std::decay_t<decltype(v)>::value_type;
    return gameIndex >= 0 && gameIndex < static_cast<int>(v.size())
               ? v[static_cast<std::size_t>(gameIndex)]
               : T{};
  };
  card.title = at(GameName);
  card.downnloadLink = at(PlayStoreLink);
  card.icon = at(Icons);
  card.splash = at(ScreenShots_Saved);
  // Scales a rating of 0 to 5 to a fraction of 0 to 1: 4.5 * 2 / 10 = 0.9. Text without a number
  // gives 0.
  card.rateValue = ParseRating(at(RattingNum)).value_or(0.0f) * 2.0f / 10.0f;
  return card;
}

// The flag is raised even when no panel can be made, so further calls do nothing until HidePanel
// lowers it. A banner is not created while an interstitial panel exists, but an interstitial may
// be created while a banner is up.
void MoreGameData::ShowPanel(bool interstitial) {
  bool& flag = interstitial ? IsIntertitial : IsBanner;
  if (flag) return;
  flag = true;
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  cs::GameObject* canvas = ads ? ads->GetCanvas() : nullptr;
  cs::Ref<cs::GameObject>& shown = interstitial ? tempInterstitial : tempBanner;
  if (!canvas || shown || (!interstitial && tempInterstitial)) return;
  // The top template when the canvas itself carries the ad manager.
  const bool top = canvas->GetComponent<AdsManager>() != nullptr;
  const cs::Prefab& prefab = interstitial ? (top ? InterstitialTop : InterstitialBottom)
                                          : (top ? BannerTop : BannerBottom);
  if (!prefab) return;
  cs::GameObject* panel = Instantiate(prefab, &canvas->transform());
  panel->SetActive(true);
  shown = panel;
}

// Lowers the flag whether or not a panel exists, and empties the handle so that the next ShowPanel
// can create a new one.
void MoreGameData::HidePanel(bool interstitial) {
  (interstitial ? IsIntertitial : IsBanner) = false;
  cs::Ref<cs::GameObject>& shown = interstitial ? tempInterstitial : tempBanner;
  if (shown) {
    shown->SetActive(false);
    Destroy(shown.Get());
  }
  shown.Reset();
}

void MoreGameData::ShowMoreGamesInterstitial() {
  ShowPanel(true);
}
void MoreGameData::HideMoreGamesInterstitial() {
  HidePanel(true);
}
void MoreGameData::ShowMoreGamesBanner() {
  ShowPanel(false);
}
void MoreGameData::HideMoreGamesBanner() {
  HidePanel(false);
}

void MoreGameData::OpenUrl(const std::string& url) {
  application().OpenURL(IsStoreLink(url) ? url : fallbackStoreLink);
}

}  // namespace curbside
