#pragma once
// The keyboard's and the gamepad's way into the interface: one focused
// control at a time, moved between the controls in screen order, pressed,
// and a way back.
//
// Which controls take the focus: interactable buttons, active and enabled,
// that a pointer could press now (the topmost element at the button's
// centre, or near one of its corners, is the button or a child of it). So
// a dialog's shade keeps the focus inside the dialog, as it keeps the
// mouse, and a hidden screen (or one parked off the screen) gives its
// buttons up.
//
// Screen order: rows from the top of the screen down (a button whose centre
// lies within the height of a row's first button joins it), each row from
// left to right. Tab and Shift+Tab walk it (round); the arrows and the
// d-pad move to the nearest control that way (the row or column it shares
// first), else stay.
//
// The first focus. When the focused control is gone (hidden, covered,
// destroyed) the focus goes, in this order, to: a control focused before
// that has just come back (leaving a screen returns to the button that
// opened it); a `focusFirst` control that has just appeared (a screen's
// main action, a dialog's safe answer), the one made last; a control
// focused before; any `focusFirst` control; the first in screen order.
//
// The ring. The focused control is shown by a ring the UI renderer draws
// (ringRect) once a key or a pad moved or pressed, and hidden again when
// the mouse or a finger is used (HideRing), so keys, pad and mouse can be
// mixed. Back presses the topmost reachable `backAction` control.
//
// An engine subsystem without frame hooks: the input layer (and tests)
// call it; a headless run without input has none (Find is null).
#include <optional>
#include <vector>

#include "platform/engine/EngineSubsystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Rect.h"

namespace cs {

class Button;
class Engine;

class UiFocus : public EngineSubsystem {
 public:
  enum class Move { Up, Down, Left, Right, Next, Previous };

  explicit UiFocus(Engine& engine) : engine_(engine) {}
  // The engine's focus, added on first use.
  static UiFocus& Of(Engine& engine);
  // The engine's focus, or null while it has none.
  static UiFocus* Find(Engine& engine);

  // Brings the focus up to date with the screen (see The first focus).
  void Refresh();
  // Moves the focus (and shows the ring).
  void Navigate(Move move);
  // Presses the focused control (and shows the ring); false when none.
  bool Submit();
  // Presses the topmost reachable back control; false when there is none.
  bool Back();

  // The focused control after Refresh, or null.
  Button* focused() const { return focused_.Get(); }
  // Moves the focus to `button` when it can take it.
  bool Focus(Button& button);
  // The controls that can take the focus now, in screen order.
  std::vector<Button*> Reachable() const;

  bool ringShown() const { return ringShown_; }
  void ShowRing() { ringShown_ = true; }
  void HideRing() { ringShown_ = false; }
  // Where the ring goes, screen pixels: the focused control's rectangle,
  // when the ring is shown and a control has the focus.
  std::optional<Rect> ringRect() const;

 private:
  static Rect ScreenRectOf(const Button& b);
  bool CanReach(const Button& b) const;
  void Remember(Button* b);

  Engine& engine_;
  Ref<Button> focused_;
  // Focused before, oldest first; at most kHistory.
  static constexpr std::size_t kHistory = 16;
  std::vector<Ref<Button>> history_;
  // Reachable at the last Refresh: what is new since.
  std::vector<Ref<Button>> lastReachable_;
  bool ringShown_ = false;
};

}  // namespace cs
