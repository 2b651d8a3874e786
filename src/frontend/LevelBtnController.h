#pragma once
// One button of the main menu's level grid: its caption "LEVEL n", the stars
// the level's best run earned (stored "LevelStars_" + n, read each time the
// grid shows: filled stars earned, hollow ones still to earn; a level never
// finished shows hollow stars), its lock overlay and its selection
// highlight. The menu manager locks and highlights it by its position in
// the grid (MainMenuManager::levelBtns).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Image;
class Text;
}  // namespace cs

namespace curbside {

class LevelBtnController : public cs::Component {
 public:
  cs::Ref<cs::GameObject> lockImage;
  cs::Ref<cs::Text> levelNoText;
  int levelNoToDisplay = 0;
  cs::Ref<cs::Image> selectedImage;
  cs::Ref<cs::Text> starsText;

  void Awake() override;
  // Reads the stars each time the grid is shown.
  void OnEnable() override;

  // "★★★☆☆" for 3 of 5: `earned` filled stars, then hollow ones to `most`.
  static std::string StarsText(int earned, int most);

  // Lock overlay shown and the button (when the object carries one) not
  // interactable, or the reverse.
  void SetLocked(bool locked);
  // Shows or hides the selection highlight.
  void SetSelected(bool selected);
};

}  // namespace curbside
