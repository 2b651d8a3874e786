#pragma once
// The advertising settings of the game, in one table: the app identifier at
// the ad network, the unit identifier of every banner, placement and the
// rewarded video, and the network's published test units that TestMode puts
// in their place. AdsManager::CreateIn copies them into the manager's
// per-object settings; a scene may set others. The simulated network of this
// build serves any identifier; a real network serves only its own.
#include <string_view>

namespace curbside::adunits {

inline constexpr std::string_view kAppId = "ca-app-pub-0000000000000000~curbside";

// Banners.
inline constexpr std::string_view kBannerBottom = "curbside/banner/bottom";
inline constexpr std::string_view kBannerTop = "curbside/banner/top";
inline constexpr std::string_view kBannerRect = "curbside/banner/rectangle";

// One interstitial unit per placement.
inline constexpr std::string_view kOnLoading = "curbside/interstitial/loading";
inline constexpr std::string_view kOnHome = "curbside/interstitial/home";
inline constexpr std::string_view kOnNext = "curbside/interstitial/next";
inline constexpr std::string_view kOnReplay = "curbside/interstitial/replay";
inline constexpr std::string_view kOnPause = "curbside/interstitial/pause";
inline constexpr std::string_view kOnGameFail = "curbside/interstitial/game-fail";
inline constexpr std::string_view kOnGameComplete = "curbside/interstitial/game-complete";
inline constexpr std::string_view kOnMoreGames = "curbside/interstitial/more-games";
inline constexpr std::string_view kOnExit = "curbside/interstitial/exit";
inline constexpr std::string_view kOnSettings = "curbside/interstitial/settings";

// The rewarded video.
inline constexpr std::string_view kRewardedVideo = "curbside/rewarded/video";

// The ad network's published test units: one for every banner, one for every
// interstitial, one for the rewarded video.
inline constexpr std::string_view kTestBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr std::string_view kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr std::string_view kTestRewardedVideo = "ca-app-pub-3940256099942544/5224354917";

}  // namespace curbside::adunits
