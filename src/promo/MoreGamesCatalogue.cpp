/*
 * Turns the text of a more-games catalogue into parallel lists of names, icons, pictures, links
 * and ratings, and judges single links and ratings. While reading, IsFetchable and ParseRating
 * help decide whether an entry is kept, but IsStoreLink is not asked: store addresses are kept as
 * written and are checked where a button opens them. Nothing here holds state between calls, so
 * they can be made in any order.
 */
#include "promo/MoreGamesCatalogue.h"

#include <cctype>
#include <charconv>

#include "platform/engine/Log.h"
#include "platform/web/WebRequests.h"
#include "platform/xml/XmlDocument.h"

namespace curbside {

namespace {

bool StartsWith(const std::string& s, std::string_view p) {
  return s.rfind(p, 0) == 0;
}

// App-store pages: https on a store's host, or the stores' own schemes.
constexpr std::string_view kStorePrefixes[] = {"https://play.google.com/store/apps/",
                                               "https://apps.apple.com/",
                                               "market://details?id=", "itms-apps://"};

}  // namespace

// Walks the query part by part, so the id may stand anywhere in it: "?hl=en&id=com.a.b" gives
// "com.a.b". A link without a query or without an id part gives an empty string.
std::string MoreGamesCatalogue::PackageIdOf(const std::string& storeLink) {
  const std::size_t q = storeLink.find('?');
  if (q == std::string::npos) return "";
  std::string_view query(storeLink);
  query.remove_prefix(q + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    if (part.rfind("id=", 0) == 0) return std::string(part.substr(3));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return "";
}

// Refuses a space or control character anywhere, then wants one of the listed prefixes with
// something after it; a bare prefix fails. The comparison is case-sensitive.
bool MoreGamesCatalogue::IsStoreLink(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  for (std::string_view p : kStorePrefixes)
    if (StartsWith(url, p) && url.size() > p.size()) return true;
  return false;
}

bool MoreGamesCatalogue::IsFetchable(const std::string& url, const std::string& catalogueOrigin) {
  if (!cs::WebRequests::IsWebAddress(url)) return false;
  if (StartsWith(url, "https://")) return true;
  // An address that is not https passes only from the catalogue's own origin; an empty origin
  // matches nothing.
  return !catalogueOrigin.empty() && cs::WebRequests::OriginOf(url) == catalogueOrigin;
}

std::optional<float> MoreGamesCatalogue::ParseRating(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  // A decimal comma ("4,2", as many locales write it) reads as a point.
  std::string number = text.substr(b, e - b);
  // Only a lone comma counts as decimal: "4,2" becomes 4.2, while "1,234.5" keeps its comma and is
  // refused below, as parsing stops there.
  if (const std::size_t comma = number.find(',');
      comma != std::string::npos && number.find_first_of(".,", comma + 1) == std::string::npos &&
      number.find('.') == std::string::npos)
    number[comma] = '.';
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  // The whole text must be used up, so "4.2 stars" is refused. The test v == v fails only for NaN,
  // which from_chars can produce from the text "nan".
  if (ec != std::errc() || end != number.data() + number.size() || !(v == v)) return std::nullopt;
  return v < 0.0f ? 0.0f : (v > 5.0f ? 5.0f : v);
}

std::optional<MoreGamesCatalogue::Catalogue> MoreGamesCatalogue::Read(
    std::string_view text, const std::string& catalogueOrigin, std::string& error,
    std::size_t maxBytes, int maxGames) {
  auto doc = cs::XmlDocument::Parse(text, error, maxBytes);
  if (!doc) return std::nullopt;
  Catalogue c;
  const auto account = doc->Select("MoreGames/Android/AccountName");
  if (account.empty()) {
    error = "the catalogue has no AccountName";
    return std::nullopt;
  }
  c.account = account[0].Text();
  int skipped = 0;
  for (const cs::XmlElement& g : doc->Select("MoreGames/Android/Game")) {
    // Counts the games kept, not the entries seen, so skipped entries do not use up the limit.
    if (static_cast<int>(c.name.size()) >= maxGames) break;
    const cs::XmlElement name = g.Child("GameName"), icon = g.Child("GameIcon"),
                         shot = g.Child("GameScreenshot"), link = g.Child("PlayStoreLink"),
                         rating = g.Child("GameRatting");
    // The presence tests come first, so no text is read from a missing child.
    if (!name || !icon || !shot || !link || !rating || name.Text().empty() ||
        !IsFetchable(icon.Text(), catalogueOrigin) || !IsFetchable(shot.Text(), catalogueOrigin) ||
        !ParseRating(rating.Text())) {
      ++skipped;
      continue;
    }
    // The five lists grow together and only after every check has passed, so one index means the
    // same game in each.
    c.name.push_back(name.Text());
    c.icon.push_back(icon.Text());
    c.screenshot.push_back(shot.Text());
    c.link.push_back(link.Text());
    c.rating.push_back(rating.Text());
  }
  if (skipped > 0) cs::Log::Info("more games: {} catalogue entries skipped", skipped);
  if (c.name.empty()) {
    error = "the catalogue has no valid game";
    return std::nullopt;
  }
  return c;
}

}  // namespace curbside
