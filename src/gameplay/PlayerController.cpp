/*
 * Turns the car's trigger contacts into level events, chosen by the touched object's tag. A hurdle
 * stops the car before the level is failed; the finish, checkpoints and fuel cans go straight to
 * the game manager, and without one those three do nothing. Separately, the car's audio sources
 * are gathered once after a delay, and the on/off switch relies on that list.
 */
#include "gameplay/PlayerController.h"

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "gameplay/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleController.h"
#include "platform/storage/PlayerPrefs.h"

namespace curbside {

void PlayerController::Start() {
  Invoke("GetAllAudioSources", 2.0f, [this] { GetAllAudioSources(); });
}

void PlayerController::OnTriggerEnter(cs::Collider& other) {
  cs::GameObject& hit = other.gameObject();
  if (hit.CompareTag("Hurdles")) {
    for (auto key :
         {prefkeys::kForward, prefkeys::kReverse, prefkeys::kSteer, prefkeys::kHandbrake})
      prefs().SetFloat(key, 0.0f);
    // Linear and angular velocity are both cleared, so the car neither slides nor spins on after
    // the hit.
    if (auto* body = GetComponent<cs::Rigidbody>()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    // A hurdle is a crash: the one place the crash cue fits.
    if (SoundController::instance(engine()))
      SoundController::instance(engine())->CarCrashSoundPlay();
    // And felt, on a pad that rumbles (none headless: no input).
    if (cs::Input* in = cs::Input::Of(engine())) in->RequestRumble(0.8f, 0.45f);
    Emit("hurdle", {{"name", hit.name}});
    if (GameManager::instance(engine()))
      StartCoroutine(GameManager::instance(engine())->LevelFail());
  }
  if (hit.CompareTag("FinalDestination")) {
    if (GameManager::instance(engine()))
      StartCoroutine(GameManager::instance(engine())->LevelComplete());
  }
  if (hit.CompareTag("CheckPoint") && GameManager::instance(engine()))
    GameManager::instance(engine())->CallCheckPointReached(&hit);
  if (hit.CompareTag("FuelCan") && GameManager::instance(engine()))
    GameManager::instance(engine())->AddFuel(&hit);
}

void PlayerController::GetAllAudioSources() {
  // Cleared first, so a second call rebuilds the list instead of doubling it.
  allAudio.clear();
  for (auto* source : gameObject().GetComponentsInChildren<cs::AudioSource>(true))
    allAudio.emplace_back(source);
}

void PlayerController::TurnAudioSources(bool state) {
  // Until the delayed gathering has run the list is empty and the call has no effect.
  if (allAudio.empty() || !allAudio.front()) return;
  // Switches the first source's parent object, and with it everything beneath, not each listed
  // source.
  if (cs::Transform* parent = allAudio.front()->transform().parent())
    parent->gameObject().SetActive(state);
}

}  // namespace curbside
