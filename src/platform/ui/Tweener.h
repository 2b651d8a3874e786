#pragma once
// The tween library: scales and moves objects over a duration with an easing
// curve, by static calls in the style
//
//   cs::Tweener::Scale(star, {1, 1, 1}, 0.5f).SetEase(cs::Easing::Type::EaseOutBack);
//   cs::Tweener::Move(item.rect, {0, 0, 0}, 0.5f).SetEase(...).SetOnComplete([] {...});
//
// A tween starts from the value its target has when it first moves (after its
// delay), ends on exactly the value asked for, then calls its on-complete
// callback once. Tweens run in game time (standing still at time scale 0)
// unless SetIgnoreTimeScale(true). A tween whose object is destroyed ends
// silently, callback not called; Cancel ends an object's tweens the same way.
//
// The tweens of an engine are run by one Tweener component on a hidden
// object of its persistent scene ("~Tweener"), made on first use; it updates
// before the components of the active scene, so a tween asked for in a frame
// first moves in the next.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Ref.h"

namespace cs {

class Engine;
class RectTransform;

class Tweener : public Component {
 public:
  // Names one tween for its settings; inert once the tween has ended.
  class Handle {
   public:
    Handle() = default;
    Handle& SetEase(Easing::Type ease);
    Handle& SetDelay(float seconds);
    Handle& SetOnComplete(std::function<void()> callback);
    Handle& SetIgnoreTimeScale(bool ignore);
    int id() const { return id_; }
    // The tween has neither ended nor been cancelled.
    bool running() const;

   private:
    friend class Tweener;
    Handle(Tweener* owner, int id) : owner_(owner), id_(id) {}
    Ref<Tweener> owner_;
    int id_ = 0;
  };

  // Local scale to `to`.
  static Handle Scale(GameObject& target, glm::vec3 to, float seconds);
  // World position to `to` (world units).
  static Handle Move(GameObject& target, glm::vec3 to, float seconds);
  // Local position to `to`.
  static Handle MoveLocal(GameObject& target, glm::vec3 to, float seconds);
  // A UI element's anchored position (x, y; z is the local z) to `to`, in
  // canvas units.
  static Handle Move(RectTransform& target, glm::vec3 to, float seconds);
  // A number from `from` to `to`, handed to `onUpdate` each frame; the tween
  // belongs to `owner` and ends with it.
  static Handle Value(GameObject& owner, float from, float to, float seconds,
                      std::function<void(float)> onUpdate);

  // Ends every tween of `target` where it stands; no callbacks.
  static void Cancel(GameObject& target);
  static void Cancel(const Handle& handle);
  static bool IsTweening(GameObject& target);

  // The engine's runner, made on first use.
  static Tweener& Of(Engine& engine);
  std::size_t activeCount() const;

  void Update() override;

 private:
  enum class Kind { Scale, Position, LocalPosition, AnchoredPosition, Value };
  struct Tween {
    int id = 0;
    Kind kind = Kind::Scale;
    Ref<GameObject> target;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    Easing::Type ease = Easing::Type::Linear;
    bool ignoreTimeScale = false;
    bool started = false;
    bool done = false;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
  };

  static Handle Add(GameObject& target, Kind kind, glm::vec3 from, glm::vec3 to, float seconds,
                    std::function<void(float)> onUpdate = {});
  Tween* FindTween(int id);
  glm::vec3 Read(const Tween& t) const;
  void Apply(Tween& t, glm::vec3 v);

  std::vector<Tween> tweens_;
  int nextId_ = 1;
};

}  // namespace cs
