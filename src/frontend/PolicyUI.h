#pragma once
// The privacy-policy pop-up's controls: the policy button opens the privacy
// page of the configured publisher account in the browser (nothing for no
// account); the agree button stores "PolicyAgreed" = 1.0, so the pop-up is
// not offered again, and closes the pop-up.
//
// Lifetime: on the pop-up's root object, a copy of a template.
#include <array>
#include <string>

#include "platform/engine/Component.h"

namespace curbside {

class PolicyUI : public cs::Component {
 public:
  // 0 is no account; accounts 4 and 5 share one page, as do 7 and 8.
  enum class Accounts {
    None = 0,
    CurbsideGames,
    CurbsideStudio,
    CurbsideKids,
    CurbsideRacing,
    CurbsideRacingPro,
    CurbsideCity,
    CurbsideArcade,
    CurbsideArcadePlus,
  };

  Accounts accountName = Accounts::CurbsideGames;
  // The privacy page of each account value (index 0 unused). Settings.
  std::array<std::string, 9> pages{
      "",
      "https://curbside.games/privacy-policy",
      "https://curbside.games/studio/privacy-policy",
      "https://curbside.games/kids/privacy-policy",
      "https://curbside.games/racing/privacy-policy",
      "https://curbside.games/racing/privacy-policy",
      "https://curbside.games/city/privacy-policy",
      "https://curbside.games/arcade/privacy-policy",
      "https://curbside.games/arcade/privacy-policy",
  };

  void PrivacyPolicyBtn();
  void AgreeBtn();
};

}  // namespace curbside
