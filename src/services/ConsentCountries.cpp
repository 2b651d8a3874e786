/*
 * Looks a country code up in a fixed list by linear search, and extracts such a code from a
 * geolocation reply. The lookup is exact, so the reader upper-cases what it returns and its result
 * can be passed straight on.
 */
#include "services/ConsentCountries.h"

#include <array>

#include "platform/json/JsonDocument.h"

namespace curbside {

namespace {
constexpr std::array<std::string_view, 34> kCountries = {
    "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI",
    "DK", "HR", "MT", "SK", "DE", "IT", "NL", "FI", "EE", "CY", "AT", "SE",
    "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI", "GR", "GB"};
// A geolocation reply is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxReplyBytes = 16 * 1024;

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

bool ConsentCountries::Contains(std::string_view countryCode) {
  for (std::string_view c : kCountries)
    if (c == countryCode) return true;
  return false;
}

std::optional<std::string> ConsentCountries::ReadCountryCode(std::string_view jsonReply) {
  std::string error;
  const auto doc = cs::JsonDocument::Parse(jsonReply, error, kMaxReplyBytes);
  if (!doc || !doc->IsObject()) return std::nullopt;
  auto code = doc->String("countryCode");
  // The size is tested first, which keeps both index reads in range; "D1" and "DEU" each give
  // nothing.
  if (!code || code->size() != 2 || !IsAsciiLetter((*code)[0]) || !IsAsciiLetter((*code)[1]))
    return std::nullopt;
  // "de" becomes "DE"; without this step it would miss the list.
  for (char& c : *code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

}  // namespace curbside
