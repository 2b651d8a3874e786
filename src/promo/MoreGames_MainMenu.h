#pragma once
// The rotating more-games list: once the catalogue is ready it makes one
// item per game whose icon has arrived (games that arrive later are not
// added) and shows one item at a time, picked at random, sliding it in from
// the left every `swipeTime` seconds.
//
// Sound behaviour beyond the rules: a `swipeTime` below one second is taken
// as one second (0 or less would rotate every frame); a missing template or
// parent builds no items and never crashes.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/ui/Sprite.h"

namespace cs {
class GameObject;
}

namespace curbside {

class MoreGamesList;

class MoreGames_MainMenu : public cs::Component {
 public:
  static constexpr float kMinSwipeTime = 1.0f;
  // Reference pixels the item starts left of its place; seconds of the slide.
  static constexpr float kSlideFrom = -500.0f;
  static constexpr float kSlideSeconds = 0.5f;

  cs::Prefab itemTemplate;  // carries a MoreGamesList
  cs::Ref<cs::GameObject> itemsParent;
  float swipeTime = 10.0f;
  std::vector<cs::Ref<MoreGamesList>> gamesList;
  cs::Ref<MoreGamesList> currentGame;

  void Start() override;

 private:
  cs::Routine ListRoutine();
  void Create(const std::string& Name, const cs::Sprite& Icon, const std::string& Link);
  void ShowItems();
  cs::Routine ShowItem();
  cs::RoutineHandle rotation_;
};

}  // namespace curbside
