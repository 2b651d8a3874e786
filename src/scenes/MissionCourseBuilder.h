#pragma once
// Turns one taxi mission into its course object: the roads and scenery of
// the level it drives (without that level's checkpoints, fuel cans, hurdles,
// finish, bay or parked traffic), the built-in driver's route up to the last
// drop-off, the guide arrow's points through every stop, and the job itself
// (MissionJob): per fare a waving customer beside the road with the pick-up
// zone on it, the drop-off marker (a ring and a beam, or for precision work
// a tight bay between cones), and the rush hour's moving traffic. Built
// inactive like a level; the game manager activates it.
namespace cs {
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace cs

namespace curbside {

struct LevelData;
struct MissionData;
class MissionHud;

class MissionCourseBuilder {
 public:
  // `course` is the level `mission.course` names.
  static cs::GameObject* Build(cs::Scene& scene, const MissionData& mission,
                               const LevelData& course, MissionHud* hud,
                               cs::MeshRenderer* ground = nullptr);
};

}  // namespace curbside
