#pragma once
// One button of the main menu's level grid: its caption "LEVEL n", its lock
// overlay and its selection highlight. The menu manager locks and highlights
// it by its position in the grid (MainMenuManager::levelBtns).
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

  void Awake() override;

  // Lock overlay shown and the button (when the object carries one) not
  // interactable, or the reverse.
  void SetLocked(bool locked);
  // Shows or hides the selection highlight.
  void SetSelected(bool selected);
};

}  // namespace curbside
