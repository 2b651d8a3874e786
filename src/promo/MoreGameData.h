#pragma once
// The publisher's other games, for the cross-promotion screens: the third
// persistent service. When it starts it downloads the catalogue (an XML
// document at `URL`), then the games' icons in the background; a game's
// promotional picture is fetched when the game is picked to be shown.
//
// Bounded and careful, beyond the catalogue's own rules:
// - at most kMaxGames games are taken from a catalogue, kMaxInFlight image
//   downloads run at once, icons and pictures have byte and pixel caps;
// - only an HTTP 200 reply with at least one valid game replaces the
//   catalogue (otherwise the one set where the scene was built stays); a
//   game entry lacking a child or with a bad link is skipped, the rest load;
// - image links are fetched only over https or from the catalogue's own
//   origin; a failed icon or picture leaves its entry empty, and that game
//   is never picked;
// - "this game" is the game whose store link names this application's
//   package identifier; picks draw among the other ready games, no retries;
// - store links open only as https app-store pages or the store's own
//   scheme; anything else opens `fallbackStoreLink`;
// - ratings read without the locale, clamped to 0..5.
//
// Lifetime: the first copy publishes itself in Instance (its engine's, a
// cs::InstanceSlot) and survives scene loads; a later copy destroys its own
// object.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/xml/XmlDocument.h"
#include "promo/MoreGamesCard.h"
#include "promo/MoreGamesCatalogue.h"

namespace cs {
class Engine;
class GameObject;
}  // namespace cs

namespace curbside {

class MoreGameData : public cs::Component {
 public:
  static cs::Ref<MoreGameData>& Instance(cs::Engine& engine);

  static constexpr std::size_t kMaxCatalogueBytes = 128 * 1024;
  static constexpr int kMaxGames = 24;
  static constexpr int kMaxInFlight = 4;
  static constexpr std::size_t kMaxIconBytes = 256 * 1024;
  static constexpr std::size_t kMaxPictureBytes = 1024 * 1024;
  static constexpr int kMaxIconSide = 512;
  static constexpr int kMaxPictureSide = 2048;

  // --- Catalogue (set where the scene is built until a load replaces it) ---
  std::string URL;
  std::vector<std::string> GameName, GameIcon, GameScreenshot, PlayStoreLink, RattingNum;
  std::vector<cs::Sprite> Icons, ScreenShots_Saved;
  int ElementLength = 0;
  // Opened instead of a store link that is not an app-store page.
  std::string fallbackStoreLink;

  // --- Run-time ---
  std::optional<cs::XmlDocument> xmlDocLocal;
  std::vector<cs::XmlElement> Game;
  std::string AccountTitle;
  int count = 0;
  int gameIndex = 0;
  int gameRandomCount = 0;
  bool IsIntertitial = false, IsBanner = false;
  cs::Ref<cs::GameObject> tempInterstitial, tempBanner;
  cs::Prefab InterstitialTop, InterstitialBottom, BannerTop, BannerBottom;

  MoreGameData();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Queues every game's icon download (pictures come with the picks).
  void ProcessGames();
  // A game other than this one has its icon: a pick can be shown.
  bool IsReady() const;
  // Picks a ready game other than this one (none ready: the index stays).
  void SetGameIndex();
  MoreGamesCard LoadingData() const;

  void ShowMoreGamesInterstitial();
  void HideMoreGamesInterstitial();
  void ShowMoreGamesBanner();
  void HideMoreGamesBanner();
  // Opens a store link if it is an app-store page, the fallback otherwise.
  void OpenUrl(const std::string& url);

  // Reads a catalogue; nothing (and the reason) unless it has a valid game.
  using Catalogue = MoreGamesCatalogue::Catalogue;
  static std::optional<Catalogue> ReadCatalogue(std::string_view text,
                                                const std::string& catalogueOrigin,
                                                std::string& error);
  // The package id in a store link ("id=..."), "" when it has none.
  static std::string PackageIdOf(const std::string& storeLink);
  static bool IsStoreLink(const std::string& url);
  // An image link that may be fetched: https, or the catalogue's origin.
  static bool IsFetchable(const std::string& url, const std::string& catalogueOrigin);
  // "4.5" -> 4.5 whatever the locale; clamped to 0..5; nothing for no number.
  static std::optional<float> ParseRating(const std::string& text);
  // This application's own entry.
  bool IsOwnGame(int index) const;

 private:
  struct Download {
    bool picture = false;
    int index = 0;
  };
  void Apply(Catalogue catalogue);
  void Queue(bool picture, int index);
  void Fetch(const Download& d);
  bool Pickable(int index) const;
  void ShowPanel(bool interstitial);
  void HidePanel(bool interstitial);

  bool isCopy_ = false;
  std::string catalogueOrigin_;
  std::vector<Download> queue_;
  std::vector<char> requestedIcon_, requestedPicture_;
  int inFlight_ = 0;
};

}  // namespace curbside
