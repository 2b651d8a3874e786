#include "gameplay/Parking.h"

#include "audio/SoundController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelHud.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace curbside {

void Parking::Start() {
  if (!soundController) soundController = FindObjectOfType<SoundController>();
}

void Parking::SetLook(int index) {
  if (rend && index >= 0 && index < static_cast<int>(mat.size())) rend->material = mat[index];
}

bool* Parking::WheelFlag(const std::string& label) {
  if (label == "Wheel_FL") return &Wheel_FL;
  if (label == "Wheel_FR") return &Wheel_FR;
  if (label == "Wheel_BL") return &Wheel_BL;
  if (label == "Wheel_BR") return &Wheel_BR;
  // Null marks a collider that is not a wheel; both callers then leave the flags alone.
  return nullptr;
}

void Parking::OnTriggerEnter(cs::Collider& other) {
  if (bool* flag = WheelFlag(other.gameObject().tag)) {
    SetLook(1);
    *flag = true;
  }
}

void Parking::OnTriggerStay(cs::Collider& /*other*/) {
  if (!AllWheelsInside()) return;
  SetLook(2);
  if (timerImg) {
    if (cs::Transform* panel = timerImg->transform().parent()) panel->gameObject().SetActive(true);
    timerImg->SetEnabled(true);
    // At 0.003 a report, an empty timer needs about 334 reports to fill.
    timerImg->SetFillAmount(timerImg->fillAmount() + kFillPerReport);
    if (timerImg->fillAmount() == 1.0f) {
      SetLook(3);
      timerImg->color = {0.0f, 1.0f, 0.0f, 1.0f};
      OncePlaySound();
    }
  }
}

void Parking::OncePlaySound() {
  if (oncePlay) return;
  // A park while the level is not running (failed, or before the start) is
  // forgotten: no sounds, no panel scheduled, and the bay parks again once
  // the game runs (after a respawn).
  GameManager* gm = GameManager::instance(engine()).Get();
  if (gm && (gm->isGameOver || !gm->isGameStarted)) return;
  if (soundController) soundController->RightParking();
  oncePlay = true;
  Invoke("Delay", 2.5f, [this] { Delay(); });
  if (soundController) soundController->LevelCompleteSound();
  Emit("parked", {{"bay", gameObject().name}});
  // Parking completes the level: the bay alone would leave the clock running
  // under its own panel and pay nothing.
  if (!completionStarted_ && gm && !gm->isGameComplete) {
    completionStarted_ = true;
    StartCoroutine(gm->LevelComplete());
  }
}

void Parking::Delay() {
  if (OnceCall) return;
  if (auto* hud = FindObjectOfType<LevelHud>()) hud->ShowLevelClearPanel();
  if (soundController) soundController->LevelCompleteSound();
  OnceCall = true;
}

void Parking::OnTriggerExit(cs::Collider& other) {
  if (bool* flag = WheelFlag(other.gameObject().tag)) {
    SetLook(1);
    *flag = false;
    if (soundController) soundController->WrongParking();
  }
  // Checked after the flag is cleared, so the last wheel out gets look 1 and then look 0 in the
  // same call.
  if (!Wheel_FL && !Wheel_FR && !Wheel_BL && !Wheel_BR) {
    SetLook(0);
    if (timerImg) {
      timerImg->SetFillAmount(0.0f);
      if (cs::Transform* panel = timerImg->transform().parent())
        panel->gameObject().SetActive(false);
      timerImg->SetEnabled(false);
      timerImg->SetFillAmount(0.0f);
      timerImg->color = {0.0f, 0.0f, 1.0f, 1.0f};
    }
  }
}

}  // namespace curbside
