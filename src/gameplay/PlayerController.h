#pragma once
// The car's side of level play: turns the car's trigger contacts with
// hurdles, the finish, checkpoints and fuel cans into calls on the game
// manager. One per car of the roster.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class AudioSource;
}

namespace curbside {

class PlayerController : public cs::Component {
 public:
  // Nothing reads it; kept for scenes that set it.
  std::string controlType = "Buttons";
  // The tank: a full tank holds this much fuel (drained per frame).
  float fuelRange = 1.0f;
  // Every audio source of the car and its children, gathered 2 s after start.
  std::vector<cs::Ref<cs::AudioSource>> allAudio;

  void Start() override;
  void OnTriggerEnter(cs::Collider& other) override;

  void GetAllAudioSources();
  void TurnAudioSources(bool state);
};

}  // namespace curbside
