#pragma once
// The screen fader of a scene: a canvas above every other one holding one
// black image that covers the whole screen, transparent at first and never
// catching presses, driven by a ScreenFaderSB (the intro fades through it).
namespace cs {
class Scene;
}

namespace curbside {

class ScreenFaderSB;

class FaderBuilder {
 public:
  // Sort order of the fader's canvas: over the HUD and the menus.
  static constexpr int kSortOrder = 100;
  static ScreenFaderSB* Build(cs::Scene& scene);
};

}  // namespace curbside
