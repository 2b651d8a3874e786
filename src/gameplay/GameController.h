#pragma once
// A standalone roster: activates the stored level in its own list when the
// scene starts running. Publishes itself in `Instance`.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace cs {
class Engine;
}

namespace curbside {

class Level;
class LevelHud;

class GameController : public cs::Component {
 public:
  cs::Ref<LevelHud> uiManager;
  std::vector<cs::Ref<cs::GameObject>> levels;
  int levelNo = 0;
  int carIndex = 0;
  cs::Ref<Level> currentLevel;

  // The engine's live roster (cs::InstanceSlot), or empty.
  static cs::Ref<GameController>& Instance(cs::Engine& engine);

  int LevelNo() const { return levelNo; }
  void SetLevelNo(int v) { levelNo = v; }
  int CarIndex() const { return carIndex; }
  void SetCarIndex(int v) { carIndex = v; }

  void FetchLevelData();
  void CarToEnable();

  void Awake() override;
  void Start() override { FetchLevelData(); }
  void OnDestroy() override;
};

}  // namespace curbside
