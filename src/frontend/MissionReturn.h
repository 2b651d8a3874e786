#pragma once
// Back from a taxi mission: as the mission menu starts, opens the level
// screen of the mode that was played (its mode button, as a player presses
// it) and picks the mission's level when it is open, so its new stars and
// the levels it opened show at once. Removes itself when done.
//
// Lifetime: added to the level screen's object by the scene builder, for
// the first frame of the menu only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Button;
}

namespace curbside {

class LevelSelection;

class MissionReturn : public cs::Component {
 public:
  int mode = 1;
  int level = 1;
  std::vector<cs::Ref<cs::Button>> modeButtons;  // modes 1..3
  cs::Ref<LevelSelection> levelScreen;

  void Start() override;
};

}  // namespace curbside
