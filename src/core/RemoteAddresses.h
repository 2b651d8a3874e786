#pragma once
// Every remote address of the game, in one table. The fetched ones go
// through cs::WebRequests, which --web-base moves to another origin keeping
// each path (so a local server can stand in for all of them); the opened
// ones are pages handed to cs::Application::OpenURL and are never moved.
#include <string_view>

namespace curbside::remote {

// --- Fetched ---
// The remote ad settings document (LoadXML).
inline constexpr std::string_view kAdSettings = "https://config.curbside.games/ads/AdsData.xml";
// The IP-geolocation service's JSON reply with "countryCode" (consent check).
inline constexpr std::string_view kGeolocation = "https://geo.curbside.games/geo/country.json";
// The publisher's more-games catalogue.
inline constexpr std::string_view kMoreGamesCatalogue =
    "https://config.curbside.games/moregames/MoreGames.xml";

// --- Opened ---
// The publisher's page in the app store.
inline constexpr std::string_view kPublisherPage =
    "https://play.google.com/store/apps/developer?id=Curbside+Games";
// The store's application-details page; its `id` parameter gets the package
// identifier at run time.
inline constexpr std::string_view kAppDetailsPrefix =
    "https://play.google.com/store/apps/details?id=";
inline constexpr std::string_view kPrivacyPolicy = "https://curbside.games/privacy-policy";

}  // namespace curbside::remote
