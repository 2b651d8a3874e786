/*
 * Plays the menus in a player's place. Update spaces the presses and sends each one to the splash
 * or to the main menu. MenuStep walks step_ from the main panel through the level grid to the car
 * screen, then stays in its last case until a scene load is pending. ChooseCar serves both
 * MenuStep and WantsMenu, so the decision to come back to the menu and the purchase made there
 * follow the same rule.
 */
#include "frontend/MenuAutoplay.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/LevelBtnController.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuRun.h"
#include "frontend/MissionAutoplay.h"
#include "frontend/SplashUI.h"
#include "frontend/Task_1.h"
#include "frontend/VehicleSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"

namespace curbside {

// One pass tracks two candidates: best must suit the level and be owned or affordable, bestOwned
// ignores the level. On equal prices the later entry wins. With suitable cars at 300 (owned) and
// 450 (not owned), 500 cash picks the second and 400 cash the first.
int MenuAutoplay::ChooseCar(cs::PlayerPrefs& prefs,
                            const std::vector<CarSelectionUI::CarDetails>& roster, int level,
                            int cash) {
  int best = -1;
  int bestOwned = -1;
  for (int i = 0; i < static_cast<int>(roster.size()); ++i) {
    const auto& car = roster[i];
    const bool owned = CarSelectionUI::IsOwned(prefs, car.prefCounter);
    if (owned && (bestOwned < 0 || car.price >= roster[bestOwned].price)) bestOwned = i;
    if (!car.IsRecommendedFor(level) || (!owned && car.price > cash)) continue;
    if (best < 0 || car.price >= roster[best].price) best = i;
  }
  if (best >= 0) return best;
  if (bestOwned >= 0) return bestOwned;
  // An empty roster also gives 0, so callers have to check the range before indexing.
  return roster.size() > 1 ? 1 : 0;
}

bool MenuAutoplay::WantsMenu(cs::PlayerPrefs& prefs,
                             const std::vector<CarSelectionUI::CarDetails>& roster,
                             int levelCount) {
  const int current = prefs.GetInt(Constants::currentLevelPref, 1);
  if (current > levelCount) return false;  // Next leads to the menu anyway
  const int choice = ChooseCar(prefs, roster, current, Constants::GetTotalCash(prefs));
  const int selected = prefs.GetInt(prefkeys::kSelectedVehicle, 1);
  // The range test covers the empty roster. The comparison uses prefCounter because the stored
  // selection is that number, not a roster index.
  return choice >= 0 && choice < static_cast<int>(roster.size()) &&
         roster[choice].prefCounter != selected;
}

void MenuAutoplay::Update() {
  const double now = time().unscaledTime();
  // A negative nextAt_ marks the first frame, so the first press waits a full delay: a first frame
  // at 10.0 gives a press at 10.4.
  if (nextAt_ < 0.0) nextAt_ = now + stepDelay;
  // The 1e-9 absorbs rounding in the time sum. No press is made while a load is pending, since the
  // scene is about to go.
  if (now + 1e-9 < nextAt_ || sceneManager().loadPending()) return;
  nextAt_ = now + stepDelay;
  if (FindObjectOfType<SplashUI>())
    SplashStep();
  else
    MenuStep();
}

void MenuAutoplay::SplashStep() {
  if (auto* splash = FindObjectOfType<SplashUI>()) splash->SceneChange();
}

void MenuAutoplay::MenuStep() {
  MainMenuManager* menu = MainMenuManager::instance(engine()).Get();
  if (!menu) return;
  auto* cars =
      menu->carSelectionUI ? menu->carSelectionUI->GetComponent<CarSelectionUI>() : nullptr;
  const int current = prefs().GetInt(Constants::currentLevelPref, 1);
  // With every level done the stored number lies past the grid; 11 of 10 becomes 10.
  const int level = std::clamp(current, 1, levelCount);
  switch (step_) {
    case 0:
      // The intro's skip button, pressed with the first press of the menu,
      // so the menu's presses keep their times.
      if (auto* intro = FindObjectOfType<Task_1>(); intro && intro->playing()) {
        auto* skip = intro->SkipBtn ? intro->SkipBtn->GetComponent<cs::Button>() : nullptr;
        if (skip)
          skip->Press();
        else
          intro->Skip_Button();
      }
      // A run that starts with every level already done has a count of 0, so it still plays the
      // last level before it ends.
      if (current > levelCount && MenuRun::Of(engine()).autoplayLevelsStarted > 0) {
        // Every level done: the mission menu once, then the end of the run.
        if (!MenuRun::Of(engine()).missionAutoplayFinished) {
          menu->OpenMissionMenu();
          return;
        }
        Emit("autoplay_finished", {{"current_level", std::int64_t{current}}});
        application().Quit();
        return;
      }
      menu->NextFromMainMenu(true);
      break;
    case 1: {
      // Levels count from 1, the button list from 0.
      const int i = level - 1;
      cs::Button* press = i < static_cast<int>(menu->levelBtns.size()) && menu->levelBtns[i]
                              ? menu->levelBtns[i]->GetComponent<cs::Button>()
                              : nullptr;
      if (press)
        press->Press();
      else
        menu->SelectLevel(level);
      break;
    }
    case 2:
      menu->NextFromLevelSelection(true);
      break;
    case 3: {
      if (!cars) return;
      target_ = ChooseCar(prefs(), cars->carDetails, level, Constants::GetTotalCash(prefs()));
      // Browsing runs to the target within this one step. The bounds stop both loops at the ends
      // of the cars list.
      while (cars->index < target_ && cars->index < static_cast<int>(cars->cars.size()) - 1)
        cars->NextButton();
      while (cars->index > target_ && cars->index > 0) cars->PreviousButton();
      // Tests the car actually reached, which may fall short of the target when cars is shorter
      // than the roster.
      if (CarSelectionUI::IsOwned(prefs(), cars->carDetails[cars->index].prefCounter))
        cars->SelectCarButton();
      else
        cars->BuyButtonPressed();
      break;
    }
    default: {
      // The steering chooser and the one-time warning each take a press.
      if (steeringChooser && steeringChooser->gameObject().activeInHierarchy()) {
        steeringChooser->ControlSelection("buttons");
        return;
      }
      if (cars && cars->carRecommendationPopup && cars->carRecommendationPopup->activeSelf())
        cars->DeActivateCarRecommendationPopup();
      if (playButton && playButton->IsInteractable())
        playButton->Press();
      else if (cars)
        cars->LoadGamePlay(true);
      // Counted only when the press really began a load. Otherwise this case runs again after the
      // next delay, because it never advances step_.
      if (sceneManager().loadPending()) ++MenuRun::Of(engine()).autoplayLevelsStarted;
      return;
    }
  }
  // Reached only by the cases that break; those that return are tried again.
  ++step_;
}

}  // namespace curbside
