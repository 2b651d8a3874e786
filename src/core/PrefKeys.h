#pragma once
// Every preference key of the game, in one table. Each line gives the kind the
// key is written and read as, and the default its readers supply when it is
// absent. Keys are case-sensitive and are the saved-game format: never rename
// one. Keys built from a fixed text and a number join the number in plain
// decimal (no leading zeros) straight to the text; use the builders below.
#include <string>
#include <string_view>

namespace curbside::prefkeys {

// --- Settings and wallet (typed access through Constants) -------------------
inline constexpr std::string_view kTotalCash = "TotalCash";    // int, 0: the cash wallet
inline constexpr std::string_view kTotalScore = "TotalScore";  // int, 0: score over all games
inline constexpr std::string_view kMusic = "music";            // int, 0: 0 = on, 1 = off
inline constexpr std::string_view kSound = "sound";            // int, 0: 0 = on, 1 = off
// string, "tilt": steering mode, kVehicleControlTilt or kVehicleControlButtons.
inline constexpr std::string_view kVehicleControl = "VehicleControl";
// string, "gl": the graphics API a windowed start opens, kGraphicsApiGl or
// kGraphicsApiEs (OpenGL ES 3.0, as phones have); --gl overrides it for a run.
inline constexpr std::string_view kGraphicsApi = "GraphicsApi";

// --- Menu choices handed to the gameplay scene ------------------------------
// int, 1: kModeLevels or kModeEndless; any value but kModeEndless means levels.
inline constexpr std::string_view kMode = "Mode";
// int, 1 (0 for the car screen's recommendation test, the level grid's
// highlight and the next-level step): the level number to play, from 1.
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
// int, 1: the highest unlocked level; level n is playable when n <= this.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
// int, 1 (0 for the car screen's select button): index in the gameplay car
// list. Not to be confused with kMissionSelectedVehicle (no underscore).
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle_";
// int, 0: 1 when the chosen car suits the selected level; 0 shows the car
// recommendation before the start.
inline constexpr std::string_view kCarRecommended = "CarRecommended";

// --- Cars, paint and progress -----------------------------------------------
// Prefix + car index: the main menu's car screen, a string ("" default,
// kBought once owned). Only the car screen writes these.
inline constexpr std::string_view kVehiclePrefix = "Vehicle_";
// Prefix + vehicle index: the mission-mode vehicle screen, an int (0 default,
// 1 once owned); the presence of "MissionVehicle_0" marks its records as
// initialised. Apart from kVehiclePrefix so neither screen erases the other's.
inline constexpr std::string_view kMissionVehiclePrefix = "MissionVehicle_";
inline constexpr std::string_view kColorPrefix = "Color_";  // + colour index; int, 0: 1 = owned
inline constexpr std::string_view kSelectedVehicleColor = "SelectedVehicleColor";  // int, 0
// Prefix + mission vehicle index; int, absent: the owned colour the vehicle
// was last painted with (absent: its own paint).
inline constexpr std::string_view kMissionPaintPrefix = "MissionPaint_";
inline constexpr std::string_view kF1Bought = "F1Bought";  // string, "false": "true" once owned
inline constexpr std::string_view kHighScore =
    "HighScore";  // int, 0: best endless score, only raised
// int, 0: 1 once the intro cut-scene has begun; the menu hub resets it to 0.
inline constexpr std::string_view kVideoPlayCounter = "VideoPlayCounter";

// --- Mission-mode hub: energy, free cash, daily gift, lucky levels ----------
// float, 0: energy units, 0..kEnergyMax; set to the bar's full amount when
// absent at start. A mission start costs 1; 1 comes back every
// kEnergyRefillSeconds of wall-clock time.
inline constexpr std::string_view kEnergy = "Energy";
// string, absent: the UTC instant (decimal Unix seconds) from which the next
// energy point is counted. Text that is not such a number, or an instant
// ahead of the clock (a clock set back), is replaced by now: it earns nothing.
inline constexpr std::string_view kEnergySince = "EnergySince";
inline constexpr std::string_view kRewardTimer = "RewardTimer";  // float, 0: seconds left
// string, absent: when the free-cash countdown was saved, decimal text of a
// signed 64-bit date-time value.
inline constexpr std::string_view kLastGameTime = "LastGameTime";
// int, absent: present (value 0) once a daily gift was collected; only its
// presence is tested.
inline constexpr std::string_view kHasLogin = "HasLogin";
// string, absent: local date and time of the last gift collection or first start.
inline constexpr std::string_view kLoginDayTime = "LoginDayTime";
// int, 0: index 0..6 of the next daily gift.
inline constexpr std::string_view kCurrentGiftCollected = "CurrentGiftCollected";
// Prefix + lucky level index; int, 0: 1 once its award is claimed.
inline constexpr std::string_view kLuckyLevelStatusPrefix = "luckyLevelStatus";
// Prefix + mode number; int, 0 (stored as 1 when first missing): unlocked levels.
inline constexpr std::string_view kMissionModePrefix = "MissionMode_";
// Prefix + mode number + "_" + level number; int, 0: stars earned, 0..3.
inline constexpr std::string_view kMissionModeStarsPrefix = "MissionModeStars_";
// Prefix + level number 1..10; int, absent: the most stars a finished run of
// that level earned, 0..kMostLevelStars (the level grid shows them).
inline constexpr std::string_view kLevelStarsPrefix = "LevelStars_";
inline constexpr int kMostLevelStars = 5;

// --- Dialogs and consent ----------------------------------------------------
// float, 0: nonzero suppresses the privacy-policy pop-up; its agree control
// writes 1.0.
inline constexpr std::string_view kPolicyAgreed = "PolicyAgreed";
// string, "false": "true" once the consent question was answered.
inline constexpr std::string_view kConsentReceived = "ConsentReceived";
// string, "": "true" or "false", the IP permission answer; "true" stops asking.
inline constexpr std::string_view kIpPermission = "IPPermission";
// string, "": "true" once the player accepted the rating prompt.
inline constexpr std::string_view kRateUsClicked = "RateUsClicked";

// --- The network ------------------------------------------------------------
// int, 0: 1 makes every run offline, as --offline does for one run: nothing
// (ad settings, geolocation, the more-games catalogue) is fetched. Set by the
// player or a packager; 0 or 1 (anything else reads as 0).
inline constexpr std::string_view kOffline = "Offline";

// --- Written, never read back ----------------------------------------------
// float, written 0 each when the car hits a hurdle.
inline constexpr std::string_view kForward = "Forward";
inline constexpr std::string_view kReverse = "Reverse";
inline constexpr std::string_view kSteer = "Steer";
inline constexpr std::string_view kHandbrake = "Handbrake";
// int, written 0 each time the menu hub starts.
inline constexpr std::string_view kIsPlayerDieOnce = "isPlayerDieOnce";
// int: vehicle shown on the mission-mode vehicle screen (0 when it is created).
inline constexpr std::string_view kMissionSelectedVehicle = "SelectedVehicle";
// string: the instant of an orderly quit from the mission menu, decimal text
// of a signed 64-bit tick value (frontend/DateText.h).
inline constexpr std::string_view kNowDate = "NowDate";
// int, 200 when read: the ad manager's own cash, separate from the wallet.
inline constexpr std::string_view kGameCash = "GameCash";
// string: "True" or "False", capitalised unlike every other flag.
inline constexpr std::string_view kUserConsent = "UserConsent";
inline constexpr std::string_view kPermissionGranted = "PermissionGranted";  // string: "true"
// string: ad-network identifiers copied from the remote ad settings.
inline constexpr std::string_view kAdmobBannerId = "AdmobBannerID";
inline constexpr std::string_view kAdmobInterstitials = "AdmobInterstitials";
inline constexpr std::string_view kHeyzap = "Heyzap";
inline constexpr std::string_view kVantor = "Vantor";
inline constexpr std::string_view kAnalytics = "Analytics";
// string: per-screen ad switches copied from the remote ad settings.
inline constexpr std::string_view kAdBanner = "Banner";
inline constexpr std::string_view kAdOnPlay = "OnPlay";
inline constexpr std::string_view kAdPause = "Pause";
inline constexpr std::string_view kAdHome = "Home";
inline constexpr std::string_view kAdReplay = "Replay";
inline constexpr std::string_view kAdExit = "Exit";
// int, absent: seconds after a full-screen ad in which no interstitial shows
// (the ad network's frequency cap), from the remote ad settings' optional
// "FullScreenAdGap" element; 30..600, the network's own 60 s while absent.
inline constexpr std::string_view kFullScreenAdGap = "FullScreenAdGap";

// --- Driving keys and the controls card ---------------------------------------
// int, the action's default key (absent: the default): the keys of the five
// driving actions, in the order accelerate, brake, steer left, steer right,
// handbrake, two each; a key is its USB HID usage number (1..255), 0 none.
// No key drives two actions (the settings refuse one that is taken).
inline constexpr std::string_view kDrivingKeys[5][2] = {{"KeyAccelerate", "KeyAccelerate2"},
                                                        {"KeyBrake", "KeyBrake2"},
                                                        {"KeySteerLeft", "KeySteerLeft2"},
                                                        {"KeySteerRight", "KeySteerRight2"},
                                                        {"KeyHandbrake", "KeyHandbrake2"}};
// int, 0: 1 once a level start has shown the controls card; never again.
inline constexpr std::string_view kControlsCardShown = "ControlsCardShown";

// --- Stored values ----------------------------------------------------------
inline constexpr float kEnergyMax = 10.0f;
inline constexpr double kEnergyRefillSeconds = 300.0;
inline constexpr int kMissionModeCount = 3;
inline constexpr int kMissionLevelCount = 10;
inline constexpr int kMissionVehicleCount = 6;
inline constexpr int kMissionColorCount = 5;
inline constexpr int kLuckyLevelCount = 3;
inline constexpr int kDailyGiftDays = 7;
inline constexpr int kModeLevels = 1;
inline constexpr int kModeEndless = 2;
inline constexpr int kSwitchOn = 0;  // "music" and "sound"
inline constexpr int kSwitchOff = 1;
inline constexpr std::string_view kVehicleControlTilt = "tilt";
inline constexpr std::string_view kVehicleControlButtons = "buttons";
inline constexpr std::string_view kGraphicsApiGl = "gl";
inline constexpr std::string_view kGraphicsApiEs = "es";
inline constexpr std::string_view kTrue = "true";  // string flags
inline constexpr std::string_view kFalse = "false";
inline constexpr std::string_view kBought = "Bought";  // car-screen "Vehicle_" value

// --- Keys built from a prefix and numbers -----------------------------------
inline std::string NumberedKey(std::string_view prefix, int number) {
  std::string key(prefix);
  key += std::to_string(number);
  return key;
}
inline std::string VehicleKey(int index) {
  return NumberedKey(kVehiclePrefix, index);
}
inline std::string MissionVehicleKey(int index) {
  return NumberedKey(kMissionVehiclePrefix, index);
}
inline std::string MissionPaintKey(int vehicle) {
  return NumberedKey(kMissionPaintPrefix, vehicle);
}
inline std::string ColorKey(int index) {
  return NumberedKey(kColorPrefix, index);
}
inline std::string LuckyLevelStatusKey(int index) {
  return NumberedKey(kLuckyLevelStatusPrefix, index);
}
inline std::string LevelStarsKey(int level) {
  return NumberedKey(kLevelStarsPrefix, level);
}
inline std::string MissionModeKey(int mode) {
  return NumberedKey(kMissionModePrefix, mode);
}
inline std::string MissionModeStarsKey(int mode, int level) {
  std::string key = NumberedKey(kMissionModeStarsPrefix, mode);
  key += '_';
  key += std::to_string(level);
  return key;
}

}  // namespace curbside::prefkeys
