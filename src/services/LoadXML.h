#pragma once
// Copies the remote ad settings document into the preference store, once,
// when the component starts: the ad-network identifiers of every
// "AdsData/AdID_Android" element and the per-screen switches of every
// "AdsData/AdSettings" element (a later element overwrites an earlier one's
// keys). No other part of the game reads them, except the optional
// "FullScreenAdGap" of an AdSettings element: whole seconds, 30..600, after
// a full-screen ad in which no interstitial shows (the ad manager hands it
// to the ad network as its frequency cap). A gap out of range is left out
// with a log line; the rest of the document is stored.
//
// Only a whole, valid document is stored: an HTTP 200 reply within the size
// cap that parses, whose every selected element holds every child, and
// whose every value is within the value cap. Anything else stores nothing
// and leaves the old settings as they were; the failure goes to the log.
//
// Lifetime: the object keeps itself across the first scene switch (the
// splash hands over to the menu quickly) and removes itself when done.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace cs {
class XmlElement;
}

namespace curbside {

class LoadXML : public cs::Component {
 public:
  // The document's limits: bytes of the whole reply and of one value.
  static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
  static constexpr std::size_t kMaxValueBytes = 256;

  // The document's address (remote::kAdSettings unless a scene sets one).
  std::string adSettingsUrl;

  LoadXML();
  void Awake() override;
  void Start() override;

  // The keys and values a reply would store, or nothing with the reason in
  // `error`. Exposed for tests; the component stores what this returns.
  using Staged = std::map<std::string, std::string>;
  static std::optional<Staged> ReadDocument(std::string_view text, std::string& error);

 private:
  // Stage one section's elements; false when one lacks a child or a value
  // is too long.
  static bool ProcessIDS(const std::vector<cs::XmlElement>& elements, Staged& staged,
                         std::string& error);
  static bool ProcessAdsSettings(const std::vector<cs::XmlElement>& elements, Staged& staged,
                                 std::string& error);
  void Store(const Staged& staged);
};

}  // namespace curbside
