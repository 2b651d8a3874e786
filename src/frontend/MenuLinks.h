#pragma once
// The addresses the main menu opens, in one table: the publisher's page in
// the app store, the store's application-details page (its `id` parameter
// gets the package identifier at run time) and the privacy policy. The menu
// copies them into its per-object settings; a scene may set others. Opened
// through cs::Application::OpenURL, which only opens http, https and store
// addresses and never through a shell.
#include <string_view>

namespace curbside::menulinks {

inline constexpr std::string_view kMoreGames =
    "https://play.google.com/store/apps/developer?id=Curbside+Games";
inline constexpr std::string_view kAppDetailsPrefix =
    "https://play.google.com/store/apps/details?id=";
inline constexpr std::string_view kPrivacyPolicy = "https://curbside.games/privacy-policy";

}  // namespace curbside::menulinks
