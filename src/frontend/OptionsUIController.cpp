/*
 * Keeps the options panel's pictures and the stored settings in step: Start paints the panel from
 * the store, and the click handlers for switches and tick boxes change both the picture and the
 * stored value. The switches take their new state from the store, not from the picture shown. The
 * sound controller is optional: without one the settings still change, but no music call or cue
 * follows.
 */
#include "frontend/OptionsUIController.h"

#include "audio/SoundController.h"
#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {
void Look(const cs::Ref<cs::Image>& image, const cs::Sprite& sprite) {
  if (image) image->sprite = sprite;
}
}  // namespace

void OptionsUIController::Start() {
  setBtns();
  soundController = FindObjectOfType<SoundController>();
  VehicleControlsUpdateUI();
  if (cs::Text* note = tiltNote.Get()) {
    const cs::Input* in = cs::Input::Of(engine());
    note->text = !in ? "" : in->hasAccelerometer ? kTiltReads : kTiltDrags;
  }
}

void OptionsUIController::ButtonCue() {
  if (soundController) soundController->ButtonSoundPlay();
}

// A missing key counts as a first visit: the switch is stored as on, so later reads find a value.
// An existing key is only read here, not rewritten.
void OptionsUIController::setBtns() {
  if (!prefs().HasKey(prefkeys::kMusic)) {
    Constants::setMusic(prefs(), prefkeys::kSwitchOn);
    Look(music_Img, btnOn_Img);
  } else {
    Look(music_Img, Constants::isMusicOn(prefs()) ? btnOn_Img : btnOff_Img);
  }
  if (!prefs().HasKey(prefkeys::kSound)) {
    Constants::setSound(prefs(), prefkeys::kSwitchOn);
    Look(sound_Img, btnOn_Img);
  } else {
    Look(sound_Img, Constants::isSoundOn(prefs()) ? btnOn_Img : btnOff_Img);
  }
}

// Paints both boxes from one flag, so they cannot show the same state.
void OptionsUIController::ShowTicks(bool tilt) {
  Look(tilt_Img, tilt ? checkboxOn : checkboxOff);
  Look(button_Img, tilt ? checkboxOff : checkboxOn);
}

// Any stored value other than the tilt one shows as buttons.
void OptionsUIController::VehicleControlsUpdateUI() {
  ShowTicks(Constants::GetVehicleControl(prefs()) == prefkeys::kVehicleControlTilt);
}

void OptionsUIController::MusicClicked() {
  if (Constants::isMusicOn(prefs())) {
    Look(music_Img, btnOff_Img);
    // The setting is stored before the sound controller is called, so whatever reads it from there
    // on sees the new value.
    Constants::setMusic(prefs(), prefkeys::kSwitchOff);
    if (soundController) soundController->StopMusicCheck();
  } else {
    Look(music_Img, btnOn_Img);
    Constants::setMusic(prefs(), prefkeys::kSwitchOn);
    if (soundController) soundController->MenuMusicPlay();
  }
  ButtonCue();
}

void OptionsUIController::SoundClicked() {
  if (Constants::isSoundOn(prefs())) {
    Look(sound_Img, btnOff_Img);
    Constants::setSound(prefs(), prefkeys::kSwitchOff);
  } else {
    Look(sound_Img, btnOn_Img);
    Constants::setSound(prefs(), prefkeys::kSwitchOn);
  }
  // After the change: the cue obeys the new setting.
  ButtonCue();
}

void OptionsUIController::CheckBoxClicked(const std::string& val) {
  const bool tilt = val == prefkeys::kVehicleControlTilt;
  ShowTicks(tilt);
  Constants::SetVehicleControl(
      prefs(), tilt ? prefkeys::kVehicleControlTilt : prefkeys::kVehicleControlButtons);
  ButtonCue();
}

void OptionsUIController::BackPressed() {
  // Assets are shared and freed with their last user, so there is nothing
  // unused to release here.
  ButtonCue();
}

}  // namespace curbside
