#pragma once
// Turns one level's data into its level object: the Level component and its
// markers, the road, ramps and walls as static colliders with their looks,
// the trigger volumes the car reacts to (checkpoints, fuel cans, hurdles, the
// finish, the parking bay), the theme's scenery and props (CourseScenery) and
// the driver's route. The object is built
// inactive; the game manager activates the chosen one.
//
// A level that will not be played in this scene load needs only its outline
// (BuildOutline): the level object, its `Level` and the start and end
// markers, without course, scenery or colliders.
namespace cs {
class GameObject;
class Image;
class MeshRenderer;
class Scene;
}  // namespace cs

namespace curbside {

struct LevelData;

class CourseBuilder {
 public:
  // `ground`: the scene's shared ground, which the course paints while it
  // is active (may be null).
  static cs::GameObject* Build(cs::Scene& scene, const LevelData& level, cs::Image* parkingTimer,
                               cs::MeshRenderer* ground = nullptr);
  // The level object "Level<number>" (inactive) with its `Level` (time,
  // reward, start and end markers) and nothing else; Build starts with it.
  static cs::GameObject* BuildOutline(cs::Scene& scene, const LevelData& level);
};

}  // namespace curbside
