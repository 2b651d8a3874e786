#pragma once
// The player's hands on the car: reads the devices (cs::Input: keyboard,
// gamepad, a pointer held on the 3D view, the accelerometer) and the
// on-screen controls held (the game manager's CarControls, which the HUD's
// buttons write), and drives the current car's VehicleController while the
// level runs. Holding the accelerator by any device holds the controls'
// accelerator (CarControls::gasHeld), so fuel drains as on a phone.
//
// Steering mode (Constants::GetVehicleControl, read at Start): "buttons"
// shows the on-screen left and right buttons; "tilt" hides them and steers
// with the accelerometer (calibrated at the level's first driven frame:
// the angle the device is held at then is straight ahead; a dead zone of
// `tiltDeadZone` degrees, full lock at `tiltFullLock`), else the gamepad
// stick, else (no accelerometer) a pointer held on the view: how far it has moved sideways from
// where the press began steers, past a dead zone (and the press accelerates, so the mouse alone can
// drive). The keys steer in both modes. In the "buttons" mode a pedal held
// up to `latchGrace` seconds before a steering button goes down stays
// pressed (latched) until the steering buttons are let go, so one mouse can
// move from GAS to an arrow and keep driving.
//
// Steering is speed-sensitive: the lock narrows as the car goes faster, the
// wheels turn in more slowly at speed, and they come back to the centre
// faster than they turn in once the input lets go.
//
// Esc (or the gamepad's Start) pauses and resumes; losing the window's
// focus pauses. While the built-in driver (--autoplay) is in the scene this
// component leaves the car alone.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Input;
class VehicleController;
}  // namespace cs

namespace curbside {

class CarControls;
class LevelHud;

class PlayerInput : public cs::Component {
 public:
  // The HUD: its pause, its steering buttons and the held look of its
  // controls (none in a test without one).
  cs::Ref<LevelHud> ui;
  // Fractions of the screen width a view pointer moves sideways from where
  // its press began: no steering inside the dead zone, full lock at
  // pointerFullLock.
  float pointerDeadZone = 0.03f;
  float pointerFullLock = 0.25f;
  // Steering moves towards its target at this rate (full locks per second),
  // so a tapped key does not jerk the wheels; at speed the rate falls.
  float steerRate = 5.0f;
  // Full locks per second back towards the centre when the input eases.
  float returnRate = 7.0f;
  // km/h at which the lock and the turn-in rate have halved.
  float halfLockSpeed = 70.0f;
  // The narrowest lock at any speed, a fraction of full lock.
  float minimumLock = 0.3f;

  // Real seconds between letting go of a pedal and pressing a steering
  // button within which the pedal latches.
  float latchGrace = 0.6f;

  // Degrees of tilt from the calibrated centre: none steers inside the
  // dead zone, full lock at tiltFullLock.
  float tiltDeadZone = 3.0f;
  float tiltFullLock = 25.0f;
  // The roll of a device held in landscape, degrees, from its gravity
  // reading (m/s², device axes): positive tilted right.
  static float TiltAngle(glm::vec3 gravity);

  // The fraction of full lock the steering reaches at `kmh`.
  float LockAt(float kmh) const;

  bool buttonSteering() const { return buttonSteering_; }

  void Start() override;
  // Before the frame's physics steps, so they use what it sets.
  void EarlyUpdate() override;

 private:
  // The on-screen controls take the held look of the keys that work them
  // (none when `in` is null: the car is not being driven).
  void ShowKeys(const cs::Input* in);
  void HandlePause(bool togglePressed, bool focusLost);
  // `controls` may be null (a scene without them): nothing is held on screen.
  void Drive(cs::VehicleController& vehicle, CarControls* controls);
  void Rest(cs::VehicleController* vehicle, CarControls* controls);

  // Steering -1..1 from an accelerometer reading; calibrates on the first.
  float TiltSteer(glm::vec3 gravity);

  bool buttonSteering_ = false;
  bool tiltCalibrated_ = false;
  float tiltCentre_ = 0.0f;  // degrees
  bool autopilot_ = false;
  bool driving_ = false;
  float steer_ = 0.0f;
  // Where the view pointer's press began (screen pixels); unset while no
  // press is held.
  bool pointerHeld_ = false;
  float pointerStartX_ = 0.0f;
  // The last pedal held (1 GAS, -1 BRAKE, 0 none) and when (real seconds);
  // the pedal latched for the steering press now held.
  int lastPedal_ = 0;
  double lastPedalTime_ = -1.0e9;
  int latchedPedal_ = 0;
  bool wasSteering_ = false;
};

}  // namespace curbside
