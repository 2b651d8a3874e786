#pragma once
// A parking bay: a trigger volume with a surface whose look follows the
// car's wheels and an on-screen fill timer. While all four wheel colliders
// are inside, every stay report fills the timer; a full timer means parked:
// the final look, the parked sounds, the level completed, and 2.5 s later the
// level-clear panel. Parking counts only while the level runs: a timer that
// fills after a failure is forgotten, and the bay parks again after a
// respawn. Leaving with a wheel warns; leaving with all four resets the
// timer.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/mesh/Material.h"

namespace cs {
class Image;
class MeshRenderer;
}  // namespace cs

namespace curbside {

class SoundController;

class Parking : public cs::Component {
 public:
  // Looks: 0 empty, 1 a wheel just entered or left, 2 timing, 3 parked.
  std::vector<cs::Material> mat;
  cs::Ref<cs::MeshRenderer> rend;
  // The fill timer; its parent object is the timer's panel.
  cs::Ref<cs::Image> timerImg;
  bool Wheel_FL = false;
  bool Wheel_FR = false;
  bool Wheel_BL = false;
  bool Wheel_BR = false;
  cs::Ref<SoundController> soundController;
  bool oncePlay = false;
  bool OnceCall = false;

  // Fill added by each stay report while all four wheels are inside.
  static constexpr float kFillPerReport = 0.003f;

  void Start() override;
  void OnTriggerEnter(cs::Collider& other) override;
  void OnTriggerStay(cs::Collider& other) override;
  void OnTriggerExit(cs::Collider& other) override;

  void OncePlaySound();
  void Delay();

  bool AllWheelsInside() const { return Wheel_FL && Wheel_FR && Wheel_BL && Wheel_BR; }

 private:
  void SetLook(int index);
  bool* WheelFlag(const std::string& label);
  bool completionStarted_ = false;
};

}  // namespace curbside
