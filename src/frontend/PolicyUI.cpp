/*
 * Acts on the pop-up's two buttons, with the page picked by account number.
 */
#include "frontend/PolicyUI.h"

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

void PolicyUI::PrivacyPolicyBtn() {
  const auto account = static_cast<std::size_t>(accountName);
  // The size check keeps the index in bounds; a negative account would become a huge number here
  // and stop too.
  if (account == 0 || account >= pages.size() || pages[account].empty()) return;
  application().OpenURL(pages[account]);
}

void PolicyUI::AgreeBtn() {
  prefs().SetFloat(prefkeys::kPolicyAgreed, 1.0f);
  Destroy(&gameObject());
}

}  // namespace curbside
