#pragma once
// A full-screen image whose opacity rises (FadeIn) or falls (FadeOut) a step
// every frame until it reaches 1 or 0: the intro sequence fades the screen
// to a colour and back with it. Each step changes the alpha by
// 0.01 + speed x the frame's game-time duration, clamped to 0..1. A fade
// request cancels the opposite fade, so a fade-out asked for before a
// fade-in has ended turns the screen back from where it stands (at any frame
// rate) instead of holding it part-dark with both fades set.
//
// Lifetime: an object of its scene; SF_Instance is the fader that started
// last and empties when that fader goes.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Engine;
class Image;
}  // namespace cs

namespace curbside {

class ScreenFaderSB : public cs::Component {
 public:
  static constexpr float kStep = 0.01f;  // alpha per step on top of speed x dt

  bool IsFadeIn = false;
  bool IsFadeOut = false;
  cs::Ref<cs::Image> FaderImage;
  // Alpha per second of game time on top of the fixed step.
  float speed = 1.0f;

  // The engine's fader that started last (cs::InstanceSlot), or empty.
  static cs::Ref<ScreenFaderSB>& SF_Instance(cs::Engine& engine);

  void Start() override;
  void Update() override;

  // One step towards opaque; keeps stepping every frame until done. Ends
  // a running fade-out.
  void FadeIn();
  // One step towards transparent; keeps stepping every frame until done.
  // Ends a running fade-in.
  void FadeOut();
};

}  // namespace curbside
