#pragma once
// The options panel of the main menu: the music and sound switches and the
// two steering tick boxes ("tilt" or "buttons"), read from and written to
// the store through Constants. Lifetime: an object of the menu scene; the
// sound controller it drives is the one found when the panel starts.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Sprite.h"

namespace cs {
class Image;
class Text;
}  // namespace cs

namespace curbside {

class SoundController;

class OptionsUIController : public cs::Component {
 public:
  cs::Sprite btnOn_Img, btnOff_Img;
  cs::Ref<cs::Image> music_Img, sound_Img;
  cs::Sprite checkboxOn, checkboxOff;
  cs::Ref<cs::Image> tilt_Img, button_Img;
  // Says whether tilting steers here or, without an accelerometer, falls
  // back to dragging on the road (empty without input: headless).
  cs::Ref<cs::Text> tiltNote;
  static constexpr const char* kTiltReads = "TILT THE DEVICE TO STEER";
  static constexpr const char* kTiltDrags = "NO TILT SENSOR HERE: DRAG ON THE ROAD TO STEER";
  cs::Ref<SoundController> soundController;

  void Start() override;

  void MusicClicked();
  void SoundClicked();
  // "tilt" picks tilting; any other text picks the on-screen buttons.
  void CheckBoxClicked(const std::string& val);
  void BackPressed();
  void setBtns();
  void VehicleControlsUpdateUI();

 private:
  void ButtonCue();
  void ShowTicks(bool tilt);
};

}  // namespace curbside
