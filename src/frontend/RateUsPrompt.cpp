/*
 * Filters twice: Start drops out early on the run's flag and the level count, then a coroutine
 * waits for the start-up prompts and checks again.
 */
#include "frontend/RateUsPrompt.h"

#include "core/PrefKeys.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/AdsManager.h"

namespace curbside {

void RateUsPrompt::Start() {
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (!ads || ads->rateUsAskedThisRun) return;
  // "CurrentLevel" is the highest unlocked level: one more than the levels done.
  const int completed = prefs().GetInt(prefkeys::kCurrentLevel, 1) - 1;
  // A stored level of 3 means 2 completed and stops here; 4 means 3 and goes on.
  if (completed < levelsBeforeAsking) return;
  StartCoroutine(AskWhenNothingElseAsks());
}

cs::Routine RateUsPrompt::AskWhenNothingElseAsks() {
  co_await cs::WaitUntil{[this] {
    AdsManager* ads = AdsManager::Instance(engine()).Get();
    return !ads || ads->startupPromptsDone();
  }};
  // Fetched anew because the wait may span many frames and also ends when the manager is gone.
  AdsManager* ads = AdsManager::Instance(engine()).Get();
  if (!ads || ads->rateUsAskedThisRun || ads->otherDialogShownThisRun()) co_return;
  ads->rateUsAskedThisRun = true;
  ads->ShowRateUsPopUp();
}

}  // namespace curbside
