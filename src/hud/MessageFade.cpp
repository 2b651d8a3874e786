/*
 * Fades a group of graphics by elapsed game time. OnEnable records the colours, Update turns the
 * time into an alpha, and Apply multiplies that into the recorded colours, so frames don't
 * compound.
 */
#include "hud/MessageFade.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace curbside {

void MessageFade::OnEnable() {
  parts_.clear();
  for (cs::Graphic* g : gameObject().GetComponentsInChildren<cs::Graphic>(true))
    parts_.push_back({g, g->color});
  shownFor_ = 0.0f;
  lastText_ = watched ? watched->text : std::string();
  Apply(0.0f);
}

void MessageFade::Update() {
  if (watched && watched->text != lastText_) {
    lastText_ = watched->text;
    shownFor_ = 0.0f;
  }
  shownFor_ += time().deltaTime();
  float alpha = fadeInSeconds > 0.0f ? std::min(1.0f, shownFor_ / fadeInSeconds) : 1.0f;
  // The lower of the two ramps wins. With 3 s shown and a 0.35 s fade-out, 2.825 s gives 0.175 /
  // 0.35 = 0.5.
  if (showSeconds > 0.0f && fadeOutSeconds > 0.0f)
    alpha = std::min(alpha, std::clamp((showSeconds - shownFor_) / fadeOutSeconds, 0.0f, 1.0f));
  Apply(alpha);
}

void MessageFade::OnDisable() {
  Apply(1.0f);
}

void MessageFade::Apply(float alpha) {
  for (Part& p : parts_)
    if (p.graphic) p.graphic->color = glm::vec4(glm::vec3(p.color), p.color.a * alpha);
}

}  // namespace curbside
