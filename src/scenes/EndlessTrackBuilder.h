#pragma once
// Turns the endless track's data into the game manager's templates: each
// piece kind becomes a cs::Prefab whose tree holds the road and its walls as
// static colliders with their looks, the "CheckPoint" trigger, fuel cans, the
// exit marker, the trigger object carrying SpawnNextTrackEvent, the piece's
// driving line (PieceRoute) and, on a boss piece's root, BossModeProperties.
namespace cs {
struct Prefab;
class Scene;
}  // namespace cs

namespace curbside {

class GameManager;
struct TrackPiece;
struct TrackPool;

class EndlessTrackBuilder {
 public:
  EndlessTrackBuilder() = delete;

  static cs::Prefab Template(const TrackPiece& piece);
  // Checks the pool's limits (throwing DataError, so a scene builder that
  // calls this refuses the scene), then sets the manager's pool size and
  // templates, makes the marker "TrackStart" at the pool's start as the
  // manager's trackStartingPoint, and moves its startingPointEndless (when
  // set) to the pool's car start.
  static void Fill(GameManager& manager, const TrackPool& pool, cs::Scene& scene);
};

}  // namespace curbside
