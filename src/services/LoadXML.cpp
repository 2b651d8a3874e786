/*
 * Fetches one XML document of ad settings and writes its values to the preference store. Start
 * sends the request, and the reply's callback passes the body to ReadDocument, which gathers the
 * values in a Staged map. Only a complete map goes on to Store, so a refused document cannot leave
 * a mix of old and new settings.
 */
#include "services/LoadXML.h"

#include <utility>
#include <vector>

#include "core/PrefKeys.h"
#include "core/PrefRules.h"
#include "core/RemoteAddresses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PrefTransaction.h"
#include "platform/web/WebRequests.h"
#include "platform/xml/XmlDocument.h"

namespace curbside {

namespace {

using Mapping = std::pair<std::string_view, std::string_view>;  // child element, key

// Each row is mandatory for StageSection: adding one here or in kSettingKeys makes a document
// without that child be refused as a whole.
constexpr Mapping kIdKeys[] = {
    {"AdmobBanner", prefkeys::kAdmobBannerId},
    {"AdmobInterstitials", prefkeys::kAdmobInterstitials},
    {"Heyzap", prefkeys::kHeyzap},
    {"Vantor", prefkeys::kVantor},
    {"Analytics", prefkeys::kAnalytics},
};
constexpr Mapping kSettingKeys[] = {
    {"Banner", prefkeys::kAdBanner}, {"OnPlay", prefkeys::kAdOnPlay}, {"Pause", prefkeys::kAdPause},
    {"Home", prefkeys::kAdHome},     {"Replay", prefkeys::kAdReplay}, {"Exit", prefkeys::kAdExit},
};

// Copies each listed child of each element into `staged` under its preference key. With no
// elements it succeeds and stages nothing, so a document lacking a section is still accepted. On
// failure `staged` may be partly filled, and the caller must discard it.
template <std::size_t N>
bool StageSection(const std::vector<cs::XmlElement>& elements, const Mapping (&keys)[N],
                  LoadXML::Staged& staged, std::string& error) {
  for (const cs::XmlElement& e : elements)
    for (const auto& [child, key] : keys) {
      const cs::XmlElement c = e.Child(child);
      if (!c) {
        error = "an " + e.name() + " element has no " + std::string(child);
        return false;
      }
      std::string value = c.Text();
      // Exactly 256 bytes still pass, and an empty value is accepted and stored as empty text.
      if (value.size() > LoadXML::kMaxValueBytes) {
        error = "the " + std::string(child) + " value is longer than " +
                std::to_string(LoadXML::kMaxValueBytes) + " bytes";
        return false;
      }
      staged[std::string(key)] = std::move(value);  // a later element wins
    }
  return true;
}

// The optional element of an AdSettings section after the six switches:
// whole seconds between full-screen ads. A value out of range or not a
// number is left out (the stored gap stays) and the rest is stored.
constexpr std::string_view kGapElement = "FullScreenAdGap";

// Unlike StageSection this cannot fail, since the element is optional. For " 45\n" the first and
// last other characters are at 1 and 2, so two characters, "45", are read and staged.
void StageGap(const std::vector<cs::XmlElement>& elements, LoadXML::Staged& staged) {
  for (const cs::XmlElement& e : elements) {
    const cs::XmlElement c = e.Child(kGapElement);
    if (!c) continue;
    // Spaces and line breaks around the number are the document's layout.
    const std::string text = c.Text();
    // `text` is a named local because `number` is a view into it. Blank text gives npos, which
    // must not reach substr, so it becomes an empty view.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const std::string_view number = first == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(text).substr(first, last - first + 1);
    std::string why;
    const auto seconds =
        cs::NumberText::ReadWhole<int>(number, kFullScreenAdGapMin, kFullScreenAdGapMax, why);
    if (!seconds) {
      cs::Log::Info("ad settings: {} left out ({}); the stored gap stays", kGapElement, why);
      continue;
    }
    // A later good gap replaces an earlier one, while a later bad one does not: 45 followed by 700
    // leaves 45 staged.
    staged[std::string(prefkeys::kFullScreenAdGap)] = std::to_string(*seconds);
  }
}

}  // namespace

LoadXML::LoadXML() : adSettingsUrl(remote::kAdSettings) {}

void LoadXML::Awake() {
  DontDestroyOnLoad(gameObject());
}

bool LoadXML::ProcessIDS(const std::vector<cs::XmlElement>& elements, Staged& staged,
                         std::string& error) {
  return StageSection(elements, kIdKeys, staged, error);
}

bool LoadXML::ProcessAdsSettings(const std::vector<cs::XmlElement>& elements, Staged& staged,
                                 std::string& error) {
  // The switches come first because they can refuse the document; the gap is read only once they
  // have passed.
  if (!StageSection(elements, kSettingKeys, staged, error)) return false;
  StageGap(elements, staged);
  return true;
}

std::optional<LoadXML::Staged> LoadXML::ReadDocument(std::string_view text, std::string& error) {
  // The size cap is applied here as well as to the download, so direct callers of ReadDocument are
  // held to it too.
  const auto doc = cs::XmlDocument::Parse(text, error, kMaxDocumentBytes);
  if (!doc) return std::nullopt;
  Staged staged;
  if (!ProcessIDS(doc->Select("AdsData/AdID_Android"), staged, error)) return std::nullopt;
  if (!ProcessAdsSettings(doc->Select("AdsData/AdSettings"), staged, error)) return std::nullopt;
  return staged;
}

void LoadXML::Start() {
  cs::WebRequestOptions options;
  options.maxBytes = kMaxDocumentBytes;
  // The reply comes later, when the component may be gone; the callback tests this Ref before it
  // touches anything.
  cs::Ref<LoadXML> self = this;
  cs::WebRequests::Of(engine()).Get(
      adSettingsUrl, *this,
      [self](const cs::WebReply& r) {
        if (!self) return;
        if (!r.ok200()) {
          // A reply with another status is logged by its number, and a request that got no usable
          // reply by its error text.
          cs::Log::Info("ad settings: not loaded ({}); the stored ones stay",
                        r.ok() ? "status " + std::to_string(r.status) : r.error);
        } else {
          std::string error;
          if (auto staged = ReadDocument(r.body, error))
            self->Store(*staged);
          else
            cs::Log::Info("ad settings: document refused ({}); the stored ones stay", error);
        }
        // Reached after success, refusal and failed request alike, so there is no retry from this
        // object.
        self->Destroy(&self->gameObject());
      },
      options);
}

void LoadXML::Store(const Staged& staged) {
  // The whole document reaches the store in one write.
  cs::PrefTransaction together(prefs());
  for (const auto& [key, value] : staged) {
    // The gap is a number (staged as checked decimal text); the rest is text.
    if (key == prefkeys::kFullScreenAdGap)
      prefs().SetInt(key, std::stoi(value));
    else
      prefs().SetString(key, value);
  }
  // Counts distinct keys, not elements: at most 5 identifiers, 6 switches and the gap, 12 in all,
  // however many elements repeat them.
  cs::Log::Info("ad settings: {} values stored", staged.size());
}

}  // namespace curbside
