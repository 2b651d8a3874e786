#pragma once
// Turns one level's data into its level object: the Level component and its
// markers, the road, ramps and walls as static colliders with their looks,
// the trigger volumes the car reacts to (checkpoints, fuel cans, hurdles, the
// finish, the parking bay) and the driver's route. The object is built
// inactive; the game manager activates the chosen one.
namespace cs {
class GameObject;
class Image;
class Scene;
}  // namespace cs

namespace curbside {

struct LevelData;

class CourseBuilder {
 public:
  static cs::GameObject* Build(cs::Scene& scene, const LevelData& level, cs::Image* parkingTimer);
};

}  // namespace curbside
