#include "hud/BaseUI.h"

#include "audio/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "services/AdsManager.h"

namespace curbside {

void BaseUI::Start() {
  soundController = engine().FindObjectOfType<SoundController>();
}

void BaseUI::CueAndLoop() {
  if (!soundController) return;
  soundController->ButtonSoundPlay();
  if (auto* source = soundController->audioSource()) source->loop = enabled();
}

void BaseUI::Replay() {
  CueAndLoop();
  if (AdsManager::Instance(engine())) AdsManager::Instance(engine())->OnGameComplete();
  engine().time().SetTimeScale(1.0f);
  engine().audioListener().volume = 1.0f;
  engine().audioListener().pause = false;
  engine().sceneManager().LoadScene(engine().activeScene().buildIndex());
}

void BaseUI::Home() {
  CueAndLoop();
  engine().time().SetTimeScale(1.0f);
  engine().audioListener().volume = 1.0f;
  engine().audioListener().pause = false;
  engine().sceneManager().LoadScene("MainMenu");
}

void BaseUI::Resume() {
  if (soundController) soundController->ButtonSoundPlay();
  engine().audioListener().volume = 1.0f;
  engine().audioListener().pause = false;
  engine().time().SetTimeScale(1.0f);
  gameObject().SetActive(false);
}

}  // namespace curbside
