#pragma once
// The main menu's intro cut-scene: a street far from the showroom (so
// neither camera sees the other's set), the customer, the two taxis, the
// destination marker, five cameras above the menu camera, the letterbox and
// the skip button, the screen fader, and Task_1 wired to them. Everything
// but the fader and Task_1 hangs under the root "Animation_Panel", so the
// end of the cut-scene hides its set and cameras with its panel and the
// menu camera draws again.
namespace cs {
class GameObject;
class Scene;
}  // namespace cs

namespace curbside {

class Task_1;

class IntroBuilder {
 public:
  // `gamePlayPanel` is what the cut-scene shows when it is over (the menu's
  // canvas); it is hidden here until then.
  static Task_1* Build(cs::Scene& scene, cs::GameObject* gamePlayPanel);
};

}  // namespace curbside
