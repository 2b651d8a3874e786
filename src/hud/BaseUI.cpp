/*
 * Gives a panel its button actions. Replay and Home put time scale and sound back to normal before
 * loading a scene, so that it does not begin frozen or muted; Resume does the same and hides the
 * panel instead.
 */
#include "hud/BaseUI.h"

#include "audio/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/AudioListenerState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"

namespace curbside {

void BaseUI::Start() {
  soundController = FindObjectOfType<SoundController>();
}

void BaseUI::CueAndLoop() {
  if (!soundController) return;
  soundController->ButtonSoundPlay();
  // Looping follows this component's enabled state; Resume plays the sound without touching it.
  if (auto* source = soundController->audioSource()) source->loop = enabled();
}

void BaseUI::Replay() {
  CueAndLoop();
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGameComplete();
  time().SetTimeScale(1.0f);
  audioListener().volume = 1.0f;
  audioListener().pause = false;
  // Loads the active scene again by its own build index.
  sceneManager().LoadScene(activeScene().buildIndex());
}

void BaseUI::Home() {
  CueAndLoop();
  time().SetTimeScale(1.0f);
  audioListener().volume = 1.0f;
  audioListener().pause = false;
  sceneManager().LoadScene("MainMenu");
}

void BaseUI::Resume() {
  if (soundController) soundController->ButtonSoundPlay();
  audioListener().volume = 1.0f;
  audioListener().pause = false;
  time().SetTimeScale(1.0f);
  gameObject().SetActive(false);
}

}  // namespace curbside
