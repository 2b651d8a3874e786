/*
 * Holds the input state between the layer that writes it and the game code that reads it. Key
 * changes arrive through SetKey, which latches a press until EndFrame clears it, so EndFrame has
 * to run after the frame's readers. Bindings are a small table that ActionOf searches, and key
 * capture runs in steps: begin, note one key, take it once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace cs {

Input& Input::Ensure(Engine& engine) {
  if (Input* in = Of(engine)) return *in;
  return engine.AddSubsystem(std::make_unique<Input>());
}

Input* Input::Of(Engine& engine) {
  return engine.GetSubsystem<Input>();
}

Input::Input() {
  ResetBindings();
}

Input::Binding Input::DefaultBinding(Key action) {
  switch (action) {
    case Key::Up:
      return {82, 26};  // up arrow, W
    case Key::Down:
      return {81, 22};  // down arrow, S
    case Key::Left:
      return {80, 4};  // left arrow, A
    case Key::Right:
      return {79, 7};  // right arrow, D
    case Key::Handbrake:
      return {44, 0};  // space
    default:
      return {0, 0};
  }
}

void Input::SetBinding(Key action, Binding keys) {
  // The table has rows for the first five actions only; Pause and Submit (5 and 6) would index
  // past its end.
  if (Index(action) >= static_cast<std::size_t>(kDrivingKeyCount)) return;
  bindings_[Index(action)] = keys;
}

void Input::ResetBindings() {
  for (int i = 0; i < kDrivingKeyCount; ++i)
    bindings_[static_cast<std::size_t>(i)] = DefaultBinding(static_cast<Key>(i));
}

std::optional<Input::Key> Input::ActionOf(KeyCode code) const {
  // Zero marks an empty slot, so without this test code 0 would match Handbrake's default {44, 0}.
  if (code <= 0) return std::nullopt;
  for (int i = 0; i < kDrivingKeyCount; ++i) {
    const Binding& b = bindings_[static_cast<std::size_t>(i)];
    // When two actions share a key, the one earlier in the enum wins.
    if (std::find(b.begin(), b.end(), code) != b.end()) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string Input::KeyName(KeyCode code) {
  // Letters are consecutive codes: 26 gives 'A' + 22, which is W.
  if (code >= 4 && code <= 29) return std::string(1, static_cast<char>('A' + (code - 4)));
  // Only 1 to 9 run in order here; 0 comes after 9, as code 39 below.
  if (code >= 30 && code <= 38) return std::string(1, static_cast<char>('1' + (code - 30)));
  if (code >= 58 && code <= 69) return fmt::format("F{}", code - 57);
  if (code >= 89 && code <= 97) return fmt::format("PAD {}", code - 88);
  switch (code) {
    case 0:
      return "-";
    case 39:
      return "0";
    case 40:
      return "ENTER";
    case 41:
      return "ESC";
    case 42:
      return "BACKSPACE";
    case 43:
      return "TAB";
    case 44:
      return "SPACE";
    case 45:
      return "-";
    case 46:
      return "=";
    case 47:
      return "[";
    case 48:
      return "]";
    case 51:
      return ";";
    case 52:
      return "'";
    case 54:
      return ",";
    case 55:
      return ".";
    case 56:
      return "/";
    case 79:
      return "RIGHT";
    case 80:
      return "LEFT";
    case 81:
      return "DOWN";
    case 82:
      return "UP";
    case 98:
      return "PAD 0";
    case 224:
      return "LEFT CTRL";
    case 225:
      return "LEFT SHIFT";
    case 226:
      return "LEFT ALT";
    case 228:
      return "RIGHT CTRL";
    case 229:
      return "RIGHT SHIFT";
    case 230:
      return "RIGHT ALT";
    default:
      return fmt::format("KEY {}", code);
  }
}

void Input::BeginKeyCapture() {
  capturing_ = true;
  captureCancelled_ = false;
  captured_.reset();
}

void Input::NoteKeyCaptured(KeyCode code) {
  if (!capturing_) return;
  // Cleared before the Esc test, so either outcome ends the capture and later keys are ignored.
  capturing_ = false;
  if (code == kEscape) {
    captureCancelled_ = true;
    return;
  }
  captured_ = code;
}

std::optional<Input::KeyCode> Input::TakeCapturedKey() {
  std::optional<KeyCode> out = captured_;
  captured_.reset();
  return out;
}

void Input::RequestRumble(float strength, float seconds) {
  if (!padRumbles) return;
  // Replaces a rumble still waiting to be played; requests do not queue.
  rumble = Rumble{std::clamp(strength, 0.0f, 1.0f), std::max(0.0f, seconds)};
}

void Input::SetKey(Key key, bool down) {
  // Only a change from up to down counts, so a repeated down event for a held key is no new press.
  if (down && !held_[Index(key)]) pressed_[Index(key)] = true;
  held_[Index(key)] = down;
}

void Input::ReleaseAll() {
  // pressed_ is left alone: a press from earlier in this frame can still be read.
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
  // A claim made in one frame shows in keysDrive_ for the whole next frame and lapses unless it is
  // made again.
  keysDrive_ = drivingNow_;
  drivingNow_ = false;
}

}  // namespace cs
