/*
 * Runs the intro as a chain of delayed calls: the steps show or hide objects, start fades and
 * schedule what follows, while Update only moves the customer. The last step and the skip button
 * both finish through End, which cancels what is still scheduled, resets the time scale, lets the
 * prompts go and clears the fade. state_ marks the stretch between Start and End, and the skip
 * button and OnDestroy act only during it.
 */
#include "frontend/Task_1.h"

#include "core/PrefKeys.h"
#include "frontend/ScreenFaderSB.h"
#include "kit/CharacterAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/AdsManager.h"

namespace curbside {

namespace {
void Show(const cs::Ref<cs::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}
}  // namespace

void Task_1::Schedule(void (Task_1::*step)(), const char* name, float seconds) {
  Invoke(name, seconds, [this, step] { (this->*step)(); });
}

// The step name serves only the log line written when there is no fader.
void Task_1::Fade(bool toOpaque, const char* step) {
  ScreenFaderSB* fader = ScreenFaderSB::SF_Instance(engine()).Get();
  if (!fader) {
    cs::Log::Warning("intro {}: no screen fader, so no fade", step);
    return;
  }
  if (toOpaque)
    fader->FadeIn();
  else
    fader->FadeOut();
}

void Task_1::HoldPrompts(bool hold) {
  if (AdsManager* ads = AdsManager::Instance(engine()).Get()) ads->holdPrompts = hold;
}

void Task_1::Start() {
  if (prefs().GetInt(prefkeys::kVideoPlayCounter, 0) != 0) {
    Show(Animation_Panel, false);
    Show(GamePlay_Panel, true);
    HoldPrompts(false);
    return;
  }
  // The consent and permission prompts wait for the intro's end.
  HoldPrompts(true);
  state_ = State::Playing;
  Show(Animation_Panel, true);
  Show(SkipBtn, true);
  prefs().SetInt(prefkeys::kVideoPlayCounter, 1);
  Emit("intro", {{"step", std::string("started")}});
  // Wait1 and Wait2 both fall due at 5 s, but only Wait1 carries the chain on; Wait2 just shows a
  // camera.
  Schedule(&Task_1::Wait1, "Wait1", 5.0f);
  Schedule(&Task_1::Wait2, "Wait2", 5.0f);
}

void Task_1::OnDestroy() {
  // The hold is kept in the ad manager, which outlives this scene, so leaving in mid-intro without
  // this release would keep the prompts held.
  if (playing()) HoldPrompts(false);
}

void Task_1::Update() {
  if (!Movementchk || !customer || !customer->activeInHierarchy()) return;
  cs::Transform& t = customer->transform();
  // Scaled by the frame's time, so the walk does not depend on the frame rate: the 3.5 s from
  // Wait6 to Wait7 cover about 3.5 m.
  t.SetPosition(t.position() + t.forward() * time().deltaTime());
}

void Task_1::Wait1() {
  Schedule(&Task_1::Wait3, "Wait3", 1.0f);
}

void Task_1::Wait2() {
  Show(Camera2, true);
}

void Task_1::Wait3() {
  Show(Camera_Start, false);
  Schedule(&Task_1::Wait4, "Wait4", 4.0f);
}

void Task_1::Wait4() {
  Show(Camera2, false);
  Fade(true, "Wait4");
  Schedule(&Task_1::Wait5, "Wait5", 2.0f);
}

void Task_1::Wait5() {
  Fade(false, "Wait5");
  Show(Camera3, true);
  cs::Animator* animator = customer ? customer->GetComponent<cs::Animator>() : nullptr;
  if (animator)
    animator->SetTrigger("Call");
  else
    cs::Log::Warning("intro Wait5: the customer has no animator to wave with");
  Schedule(&Task_1::Wait6, "Wait6", 5.0f);
}

void Task_1::Wait6() {
  Movementchk = true;
  auto* character = customer ? customer->GetComponent<CharacterAnimation>() : nullptr;
  if (character)
    character->Walk();
  else
    cs::Log::Warning("intro Wait6: the customer has no character controller to walk with");
  // Wait8 comes before Wait7 despite the numbers: 2.7 s against 3.5 s from here. Wait8 then leads
  // to Wait9 at 4.2 s, so Wait7 falls between the two.
  Schedule(&Task_1::Wait8, "Wait8", 2.7f);
  Schedule(&Task_1::Wait7, "Wait7", 3.5f);
}

void Task_1::Wait7() {
  Show(customer, false);
  Show(cameralast, true);
  // Comes 0.8 s after Wait8 began fading to opaque, and turns that fade back from wherever the
  // alpha stands.
  Fade(false, "Wait7");
}

void Task_1::Wait8() {
  Fade(true, "Wait8");
  Schedule(&Task_1::Wait9, "Wait9", 1.5f);
}

void Task_1::Wait9() {
  Fade(false, "Wait9");
  Show(Taxi1, false);
  Show(Taxi2, true);
  Schedule(&Task_1::Wait10, "Wait10", 5.0f);
}

void Task_1::Wait10() {
  Fade(true, "Wait10");
  Schedule(&Task_1::Wait11, "Wait11", 2.0f);
}

void Task_1::Wait11() {
  Show(Femeale_EndPoint, true);
  Schedule(&Task_1::Wait12, "Wait12", 1.0f);
}

void Task_1::Wait12() {
  Fade(false, "Wait12");
  cs::GameObject* camera = Find("Camera");
  cs::AudioSource* source = camera ? camera->GetComponent<cs::AudioSource>() : nullptr;
  if (source)
    source->SetEnabled(true);
  else
    cs::Log::Warning("intro Wait12: no object \"Camera\" with an audio source");
  Schedule(&Task_1::GameStart, "GameStart", 2.0f);
}

void Task_1::GameStart() {
  Scene1_Show();
  End("finished");
}

void Task_1::Skip_Button() {
  if (!playing() || !SkipBtn || !SkipBtn->activeInHierarchy()) {
    cs::Log::Info("intro: skip pressed while no cut-scene plays; nothing to skip");
    return;
  }
  Scene1_Show();
  Show(SkipBtn, false);
  End("skipped");
}

void Task_1::Scene1_Show() {
  Show(GamePlay_Panel, true);
}

// Does not show the menu panel itself; both callers do that first through Scene1_Show.
void Task_1::End(const char* how) {
  Show(Animation_Panel, false);
  Show(SkipBtn, false);
  time().SetTimeScale(1.0f);
  // After a skip, steps are still pending; left alone they would go on switching cameras and
  // fading over the menu.
  CancelInvoke();
  // Once this is set, playing() is false, so OnDestroy does not release the prompts a second time.
  state_ = State::Finished;
  HoldPrompts(false);
  // A fade under way would otherwise leave the menu dark.
  if (ScreenFaderSB* fader = ScreenFaderSB::SF_Instance(engine()).Get()) fader->FadeOut();
  Emit("intro", {{"step", std::string(how)}});
}

}  // namespace curbside
