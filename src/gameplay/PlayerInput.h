#pragma once
// The player's hands on the car: reads the devices (cs::Input: keyboard,
// gamepad, a pointer held on the 3D view, the accelerometer) and the HUD's
// on-screen controls, and drives the current car's VehicleController while
// the level runs. Holding the accelerator by any device presses the HUD's
// race pedal (UIManager::IsRacePressed), so fuel drains as on a phone.
//
// Steering mode (Constants::GetVehicleControl, read at Start): "buttons"
// shows the on-screen left and right buttons; "tilt" hides them and steers
// with the accelerometer, else the gamepad stick, else the horizontal
// position of a pointer held on the view (which also accelerates, so the
// mouse alone can drive). The keys steer in both modes.
//
// Esc (or the gamepad's Start) pauses and resumes; losing the window's
// focus pauses. While the built-in driver (--autoplay) is in the scene this
// component leaves the car alone.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class VehicleController;
}

namespace curbside {

class HoldButton;
class UIManager;

class PlayerInput : public cs::Component {
 public:
  cs::Ref<UIManager> ui;
  cs::Ref<HoldButton> accelerator;
  cs::Ref<HoldButton> brake;
  cs::Ref<HoldButton> steerLeft;
  cs::Ref<HoldButton> steerRight;
  // Fraction of the screen width, from its middle, at which a view pointer
  // steers at full lock.
  float pointerFullLock = 0.3f;
  // Steering moves towards its target at this rate (full locks per second),
  // so a tapped key does not jerk the wheels.
  float steerRate = 5.0f;

  bool buttonSteering() const { return buttonSteering_; }

  void Start() override;
  // Before the frame's physics steps, so they use what it sets.
  void EarlyUpdate() override;

 private:
  void HandlePause(bool togglePressed, bool focusLost);
  void Drive(cs::VehicleController& vehicle);
  void Rest(cs::VehicleController* vehicle);

  bool buttonSteering_ = false;
  bool autopilot_ = false;
  bool driving_ = false;
  float steer_ = 0.0f;
};

}  // namespace curbside
