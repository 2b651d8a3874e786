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
// Steering builds up: a held steering input moves the steering command
// towards full at `steerRate` a second, so a short tap turns the car a
// little and a hold turns it more; letting go brings it back at
// `returnRate`. The command asks for a turning circle, not a wheel angle:
// full command drives a circle of radius R = Rmin + v * `radiusGrowth`
// (Rmin the car's tightest, v in m/s), so the turn rate v / R grows
// smoothly with speed towards 1 / `radiusGrowth`, capped at `maxTurnRate`.
// The command moves in the fixed physics steps (FixedUpdate), never with
// the frame time, so the same key timeline gives the same path at any
// frame rate.
//
// Esc (or the gamepad's Start) pauses and resumes; losing the window's
// focus pauses, and so does the app going to the background (it comes back
// paused). While the built-in driver (--autoplay) is in the scene this
// component leaves the car alone.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Input;
class VehicleController;
struct VehicleTuning;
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
  // Steering commands a second towards a held input while it builds up, and
  // back towards the centre when the input eases or lets go.
  float steerRate = 3.0f;
  float returnRate = 7.0f;
  // Seconds: the full-command turning circle's radius grows by this many
  // metres per m/s of speed.
  float radiusGrowth = 1.0f;
  // Degrees a second: the fastest turn at full command, at any speed.
  float maxTurnRate = 50.0f;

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

  // The fraction of the wheels' full lock (VehicleTuning::steerAngle) that a
  // steering `command` (-1..1) asks for at `kmh`, for a car of `tuning`.
  float SteerAt(float kmh, float command, const cs::VehicleTuning& tuning) const;
  // Degrees a second the car turns at full command at `kmh` as its wheels
  // roll without slip (the tyres give a little less at speed).
  float TurnRateAt(float kmh, const cs::VehicleTuning& tuning) const;
  // The steering command now (-1..1), after its build-up.
  float steerCommand() const { return command_; }

  bool buttonSteering() const { return buttonSteering_; }

  void Start() override;
  // Before the frame's physics steps, so they use what it sets.
  void EarlyUpdate() override;
  void OnApplicationPause(bool paused) override;
  // Moves the steering command one physics step and turns the wheels.
  void FixedUpdate() override;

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
  // What the player's inputs steer (-1..1), read each frame, and the
  // command that follows it step by step.
  float steerInput_ = 0.0f;
  float command_ = 0.0f;
  cs::Ref<cs::VehicleController> vehicle_;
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
