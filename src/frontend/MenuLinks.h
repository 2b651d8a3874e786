#pragma once
// The addresses the main menu opens: the publisher's page in the app store,
// the store's application-details page (its `id` parameter gets the package
// identifier at run time) and the privacy policy. They are entries of the
// game's one table of remote addresses (core/RemoteAddresses.h); the menu
// copies them into its per-object settings and a scene may set others.
// Opened through cs::Application::OpenURL, which only opens http, https and
// store addresses and never through a shell.
#include <string_view>

#include "core/RemoteAddresses.h"

namespace curbside::menulinks {

inline constexpr std::string_view kMoreGames = remote::kPublisherPage;
inline constexpr std::string_view kAppDetailsPrefix = remote::kAppDetailsPrefix;
inline constexpr std::string_view kPrivacyPolicy = remote::kPrivacyPolicy;

}  // namespace curbside::menulinks
