#pragma once
// The countries whose players are asked for consent, and the reading of a
// geolocation reply's country code.
#include <optional>
#include <string>
#include <string_view>

namespace curbside {

class ConsentCountries {
 public:
  // Exact, case-sensitive. The list as the ad rules give it ("EL" for
  // Greece, "UK" for the United Kingdom), plus "GR" and "GB", which is what
  // geolocation services actually return for those two.
  static bool Contains(std::string_view countryCode);
  // The "countryCode" member of a JSON reply: two ASCII letters, returned
  // upper-cased. Nothing for any other text, member or value.
  static std::optional<std::string> ReadCountryCode(std::string_view jsonReply);
};

}  // namespace curbside
