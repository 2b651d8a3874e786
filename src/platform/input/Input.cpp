/*
 * Holds key state as two arrays, one for keys that are down and one for this frame's presses,
 * which EndFrame clears.
 */
#include "platform/input/Input.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace cs {

Input& Input::Ensure(Engine& engine) {
  if (Input* in = Of(engine)) return *in;
  return engine.AddSubsystem(std::make_unique<Input>());
}

Input* Input::Of(Engine& engine) {
  return engine.GetSubsystem<Input>();
}

void Input::SetKey(Key key, bool down) {
  // Only the change from up to down counts, so repeated down reports give one press.
  if (down && !held_[Index(key)]) pressed_[Index(key)] = true;
  held_[Index(key)] = down;
}

void Input::ReleaseAll() {
  held_.fill(false);
  viewPointer.reset();
  gamepad.steer = gamepad.throttle = gamepad.brake = 0.0f;
  gamepad.handbrake = false;
}

void Input::NoteFocusLost() {
  focusLost_ = true;
  ReleaseAll();
}

void Input::EndFrame(Engine& /*engine*/) {
  pressed_.fill(false);
  focusLost_ = false;
}

}  // namespace cs
