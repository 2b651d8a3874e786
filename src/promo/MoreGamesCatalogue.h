#pragma once
// Reading the downloaded more-games catalogue and judging its links: the
// pure part of MoreGameData, kept apart so the fuzz target can drive it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curbside {

class MoreGamesCatalogue {
 public:
  struct Catalogue {
    std::string account;
    std::vector<std::string> name, icon, screenshot, link, rating;
  };
  // At most `maxGames` valid games from a document of at most `maxBytes`;
  // an entry lacking a child, with an empty name, a link that may not be
  // fetched or a rating that is no number is skipped. Nothing (and the
  // reason) without an AccountName or without a valid game.
  static std::optional<Catalogue> Read(std::string_view text, const std::string& catalogueOrigin,
                                       std::string& error, std::size_t maxBytes, int maxGames);
  static std::string PackageIdOf(const std::string& storeLink);
  static bool IsStoreLink(const std::string& url);
  static bool IsFetchable(const std::string& url, const std::string& catalogueOrigin);
  // A rating from 0 to 5 (clamped), with a decimal point or a decimal comma;
  // nothing for any other text.
  static std::optional<float> ParseRating(const std::string& text);
};

}  // namespace curbside
