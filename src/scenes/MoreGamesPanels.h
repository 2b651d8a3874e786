#pragma once
// The promotional panels the more-games catalogue places on the ad
// manager's canvas: the interstitial (a shade with the more-games card and
// a close button that hides the panel) and the banner (a strip with the
// rotating more-games list), each in a top and a bottom variant.
namespace curbside {

class MoreGameData;

class MoreGamesPanels {
 public:
  // Gives `data` the four templates.
  static void AttachTo(MoreGameData& data);
};

}  // namespace curbside
