#pragma once
// The intro cut-scene of the main menu, played the first time the menu is
// ever opened: the customer waves for a taxi and walks to it, the view cuts
// through the scene's cameras with fades between the shots, the taxi is
// swapped for the one at the destination and the destination marker shows;
// then the menu's panel. A skip button ends it at any time. Later visits
// show the panel at once. "VideoPlayCounter" is set to 1 when the cut-scene
// begins, so quitting during it also counts as having seen it.
//
// The timetable (seconds of game time from the start; each step schedules
// the next by name with Invoke):
//    5.0 Wait1 -> Wait3;  5.0 Wait2 shows Camera2
//    6.0 Wait3 hides Camera_Start
//   10.0 Wait4 hides Camera2, fades to opaque
//   12.0 Wait5 fades back, shows Camera3, fires "Call" on the customer
//   17.0 Wait6 the customer walks (1 m/s along its forward)
//   19.7 Wait8 fades to opaque
//   20.5 Wait7 hides the customer, shows cameralast, fades back
//   21.2 Wait9 fades back, swaps Taxi1 for Taxi2
//   26.2 Wait10 fades to opaque
//   28.2 Wait11 shows the destination marker
//   29.2 Wait12 fades back, enables the audio source on the object "Camera"
//   31.2 GameStart shows the panel and ends the cut-scene
// A missing fader, animator, character controller or "Camera" object is
// logged and its step goes on with the rest. Skipping and the end leave the
// fader fading to transparent and hide the skip button; a press of a hidden
// skip button (or after the end) does nothing.
//
// The ad manager's start-up prompts (consent, IP permission) are held while
// the cut-scene plays and let go when it ends, is skipped or goes with its
// scene, or at once when it does not play: they never stack over it.
//
// Game events: "intro" with step "started", "skipped" or "finished".
// Lifetime: an object of the menu scene; its scheduled steps end with it.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace curbside {

class Task_1 : public cs::Component {
 public:
  enum class State { NotShown, Playing, Finished };

  cs::Ref<cs::GameObject> Camera_Start;
  cs::Ref<cs::GameObject> Camera2;
  cs::Ref<cs::GameObject> Camera3;
  cs::Ref<cs::GameObject> cameralast;
  bool Movementchk = false;
  cs::Ref<cs::GameObject> customer;
  cs::Ref<cs::GameObject> Taxi1;
  cs::Ref<cs::GameObject> Taxi2;
  cs::Ref<cs::GameObject> Femeale_EndPoint;
  cs::Ref<cs::GameObject> Animation_Panel;
  cs::Ref<cs::GameObject> SkipBtn;
  cs::Ref<cs::GameObject> GamePlay_Panel;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Skip_Button();
  void Scene1_Show();

  void Wait1();
  void Wait2();
  void Wait3();
  void Wait4();
  void Wait5();
  void Wait6();
  void Wait7();
  void Wait8();
  void Wait9();
  void Wait10();
  void Wait11();
  void Wait12();
  void GameStart();

  State state() const { return state_; }
  bool playing() const { return state_ == State::Playing; }

 private:
  void Schedule(void (Task_1::*step)(), const char* name, float seconds);
  void Fade(bool toOpaque, const char* step);
  void End(const char* how);
  void HoldPrompts(bool hold);

  State state_ = State::NotShown;
};

}  // namespace curbside
