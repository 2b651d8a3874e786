#pragma once
// Where a taxi mission's end-screen buttons lead: HOME back to the mission
// level screen of the mode played; REPLAY the same mission again and NEXT
// the next level, each for 1 energy, or, with none left, to the level screen
// with that mission picked (where PLAY offers the energy video). Never to
// the main menu's level grid. Used by the HUD's buttons.
namespace cs {
class Component;
}

namespace curbside {

class MissionFlow {
 public:
  enum class Exit { Home, Replay, Next };

  MissionFlow() = delete;

  // True when this load plays a mission (and the button was handled: the
  // next scene is loading); false in the level mode, where the caller goes
  // on as before.
  static bool Leave(cs::Component& from, Exit exit);
};

}  // namespace curbside
