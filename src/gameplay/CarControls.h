#pragma once
// The player's controls of the level in play: which on-screen controls are
// held, and whether the accelerator is held as the fuel gauge counts it.
// Whatever works the car writes here: the HUD's hold buttons as they are
// pressed and let go, PlayerInput in every frame it drives, the built-in
// drivers in every frame they drive. PlayerInput reads the buttons; the game
// manager drains fuel in every running frame while `gasHeld` is true. One per
// gameplay scene, on the game manager's object; it lives as long as the scene.
#include "platform/engine/Component.h"

namespace curbside {

class CarControls : public cs::Component {
 public:
  // The on-screen controls: true from the first pointer down on one until the
  // last pointer on it lets go (or the control is hidden while held).
  bool gasButton = false;
  bool brakeButton = false;
  bool leftButton = false;
  bool rightButton = false;

  // The accelerator as the fuel gauge counts it. The GAS button sets it as
  // it is pressed and let go; PlayerInput, in every frame it drives, sets
  // whether any device holds the accelerator without the brake; a built-in
  // driver sets whether it gives the car power.
  bool gasHeld = false;
};

}  // namespace curbside
