#pragma once
// What a window shows when a scene could not be built (a data file broken
// while the game runs): a panel with the error, which names the file and the
// line, and a button back to the main menu.
#include <string>

namespace cs {
class Scene;
}

namespace curbside {

class BuildErrorScene {
 public:
  BuildErrorScene() = delete;

  static constexpr const char* kTitle = "THIS SCREEN COULD NOT BE LOADED";
  static constexpr const char* kBackCaption = "MAIN MENU";

  // Fills the emptied `scene` with the panel for `error`.
  static void Build(cs::Scene& scene, const std::string& error);
};

}  // namespace curbside
