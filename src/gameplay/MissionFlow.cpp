/*
 * Turns an end-screen button into a scene load, putting the mission into MissionChoice before
 * asking for the scene. A replay or next level that can pay its energy goes to "GamePlay"; other
 * exits go to "MissionMenu".
 */
#include "gameplay/MissionFlow.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/MissionChoice.h"
#include "gameplay/MissionEnergy.h"
#include "gameplay/MissionJob.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

bool MissionFlow::Leave(cs::Component& from, Exit exit) {
  cs::Engine& engine = from.engine();
  GameManager* gm = GameManager::instance(engine).Get();
  MissionChoice& choice = MissionChoice::Of(engine);
  if (!gm || !gm->mission || !choice.current) return false;
  MissionChoice::Mission next = *choice.current;
  // Next on level 10 stays at 10 and leaves `again` false below, so it returns to the menu. Spend
  // sits behind `again`, so that exit costs no energy.
  if (exit == Exit::Next) next.level = std::min(next.level + 1, MissionChoice::kLevels);
  const bool again = exit == Exit::Replay ||
                     (exit == Exit::Next && choice.current->level < MissionChoice::kLevels);
  if (again && MissionEnergy::Spend(cs::PlayerPrefs::Of(engine), engine.clock().NowUnix())) {
    choice.pending = next;
    from.sceneManager().LoadScene("GamePlay");
    return true;
  }
  if (again) cs::Log::Info("no energy left for another mission: back to the level screen");
  choice.returning = next;
  from.sceneManager().LoadScene("MissionMenu");
  return true;
}

}  // namespace curbside
