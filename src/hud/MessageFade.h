#pragma once
// Fades a HUD message group in when it is shown or its text changes, and out
// over the last part of the time it stays up (the HUD's routines hide the
// group after `showSeconds` of game time). Alphas are multiplied into the
// colours the builder gave; the builder's colours come back on disable.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Graphic;
class Text;
}  // namespace cs

namespace curbside {

class MessageFade : public cs::Component {
 public:
  // The text whose changes restart the fade; unset: only showing restarts it.
  cs::Ref<cs::Text> watched;
  // Seconds of game time the group stays up; 0 fades in only.
  float showSeconds = 3.0f;
  float fadeInSeconds = 0.2f;
  float fadeOutSeconds = 0.35f;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(float alpha);
  struct Part {
    cs::Ref<cs::Graphic> graphic;
    glm::vec4 color{1.0f};
  };
  std::vector<Part> parts_;
  float shownFor_ = 0.0f;  // game seconds since the message came up
  std::string lastText_;
};

}  // namespace curbside
