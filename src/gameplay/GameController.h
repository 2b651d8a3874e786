#pragma once
// A standalone roster: activates the stored level in its own list when the
// scene starts running. Publishes itself in `Instance`.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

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

  static cs::Ref<GameController> Instance;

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
